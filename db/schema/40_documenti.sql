-- Document types, stock causals, warehouses, the order numerator, and the
-- documents of the suite's other programs (delivery notes, invoices, purchase
-- orders) that the order program reads. See README.md.

CREATE TABLE FattDocumenti (
    FattDocumento TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    Tipo TESTO,
    Interno TESTO DEFAULT 'N',
    MagCausale TESTO,
    MagCausaleRientro TESTO,
    Listino TESTO,
    MagProposto TESTO,
    NumNota1 TESTO,
    NumNota2 TESTO,
    NumNota3 TESTO,
    TabSconti TESTO,
    DoveStampoDesLung TESTO DEFAULT '0',
    GgScadCli INT32 DEFAULT 0,
    PrezzoDDT TESTO DEFAULT '1',
    Segno TESTO DEFAULT '+',
    Aperto TESTO DEFAULT 'N',
    RegimeMargine TESTO DEFAULT 'N',
    Pagamento TESTO
);

CREATE TABLE MagCausali (
    MagCausale TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    QualeImporto TESTO,
    CarScar TESTO,
    MagCausaleDiBa TESTO,
    MagScaricoComp TESTO
);

-- One row per year: the last order document number issued.
CREATE TABLE NumerOrd (
    Anno INT16 NOT NULL PRIMARY KEY,
    Numero INT32 DEFAULT 0,
    Data DATA
);

CREATE TABLE Magazzini (
    Magazzino TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

-- Delivery-note and invoice headers.
CREATE TABLE DdtTest (
    Anno INT16 NOT NULL,
    NumRif INT32 NOT NULL,
    PreDoc TESTO,
    NumDoc INT32,
    DataDoc DATA,
    DataRif DATA,
    Stato TESTO,
    FattDocumento TESTO,
    GruppoCli TESTO,
    MastroCli TESTO,
    ContoCli TESTO,
    Tipo TESTO DEFAULT '3',
    PdcDicIntenti INT16,
    Acconto IMPORTO DEFAULT 0,
    PercRitAcc DOPPIO DEFAULT 0,
    Moneta TESTO,
    Cambio DOPPIO,
    Pagamento TESTO,
    PrezziIvati TESTO DEFAULT 'N',
    Iva TESTO,
    ScontoPag TESTO,
    ScoPagSuDett TESTO DEFAULT 'N',
    Peso DOPPIO DEFAULT 0,
    TotMerce IMPORTO DEFAULT 0,
    TotSpese IMPORTO DEFAULT 0,
    TotImpon IMPORTO DEFAULT 0,
    TotIva IMPORTO DEFAULT 0,
    TotDocum IMPORTO DEFAULT 0,
    PRIMARY KEY (Anno, NumRif)
);
CREATE INDEX DdtTest_Cliente ON DdtTest (GruppoCli, MastroCli, ContoCli, PdcDicIntenti);

CREATE TABLE FatTest LIKE DdtTest;
ALTER TABLE FatTest ADD COLUMN Abbuono IMPORTO DEFAULT 0;
ALTER TABLE FatTest ADD COLUMN Bolli TESTO DEFAULT 'N';
CREATE INDEX FatTest_Cliente ON FatTest (GruppoCli, MastroCli, ContoCli, PdcDicIntenti);

-- Their lines, level rows and expenses have the columns of the order's, and
-- the lines say which document line they took over (TipoProv "O" order).
CREATE TABLE DdtDett LIKE PakrelDett;
ALTER TABLE DdtDett ADD COLUMN QtaProv DOPPIO DEFAULT 0;
CREATE INDEX DdtDett_Prov ON DdtDett (TipoProv, AnnoRifProv, NumRifProv, RigaRifProv);
CREATE TABLE FatDett LIKE PakrelDett;
ALTER TABLE FatDett ADD COLUMN QtaProv DOPPIO DEFAULT 0;
CREATE INDEX FatDett_Prov ON FatDett (TipoProv, AnnoRifProv, NumRifProv, RigaRifProv);
CREATE TABLE DdtLiv LIKE PakrelLiv;
CREATE TABLE FatLiv LIKE PakrelLiv;
CREATE TABLE DdtSpese LIKE PakrelSpese;
CREATE TABLE FatSpese LIKE PakrelSpese;

-- Purchase-order headers: only named as a header the footer calculation accepts.
CREATE TABLE OrdAcqTes (
    Anno INT16 NOT NULL,
    NumRif INT32 NOT NULL,
    DataRif DATA,
    FattDocumento TESTO,
    GruppoFor TESTO,
    MastroFor TESTO,
    ContoFor TESTO,
    Acconto IMPORTO DEFAULT 0,
    ScoPagSuDett TESTO DEFAULT 'N',
    Moneta TESTO,
    Pagamento TESTO,
    PrezziIvati TESTO DEFAULT 'N',
    ScontoPag TESTO,
    Iva TESTO,
    PRIMARY KEY (Anno, NumRif)
);
