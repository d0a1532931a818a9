-- Commercial terms: VAT codes, payments, price lists, currencies and exchange
-- rates, price-rounding bands, commission reductions, fixed notes, used goods,
-- stamp duty and expenses. Read only for the order program. See README.md.

CREATE TABLE TabIva (
    Iva TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    DescrizioneBreve TESTO,
    DescrMemo MEMO,
    Aliquota DOPPIO DEFAULT 0,
    TipoIva TESTO,
    ApplBolloEse TESTO DEFAULT 'S',
    IvaMargine DOPPIO
);

-- Payment terms; Periodo/Percentuale i describe instalment i (up to 12).
CREATE TABLE Pagamenti (
    Pagamento TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    Sconto TESTO,
    PagTipo TESTO,
    Spesa TESTO,
    NumScad INT16 DEFAULT 0,
    Decorrenza TESTO,
    GiornoFisso INT16 DEFAULT 0,
    Periodicita TESTO,
    NumGGMM INT16 DEFAULT 0,
    TrattamIva TESTO,
    Periodo1 INT16 DEFAULT 0, Percentuale1 DOPPIO DEFAULT 0,
    Periodo2 INT16 DEFAULT 0, Percentuale2 DOPPIO DEFAULT 0,
    Periodo3 INT16 DEFAULT 0, Percentuale3 DOPPIO DEFAULT 0,
    Periodo4 INT16 DEFAULT 0, Percentuale4 DOPPIO DEFAULT 0,
    Periodo5 INT16 DEFAULT 0, Percentuale5 DOPPIO DEFAULT 0,
    Periodo6 INT16 DEFAULT 0, Percentuale6 DOPPIO DEFAULT 0,
    Periodo7 INT16 DEFAULT 0, Percentuale7 DOPPIO DEFAULT 0,
    Periodo8 INT16 DEFAULT 0, Percentuale8 DOPPIO DEFAULT 0,
    Periodo9 INT16 DEFAULT 0, Percentuale9 DOPPIO DEFAULT 0,
    Periodo10 INT16 DEFAULT 0, Percentuale10 DOPPIO DEFAULT 0,
    Periodo11 INT16 DEFAULT 0, Percentuale11 DOPPIO DEFAULT 0,
    Periodo12 INT16 DEFAULT 0, Percentuale12 DOPPIO DEFAULT 0
);

CREATE TABLE PagTipi (
    PagTipo TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    TipoEffetto TESTO,
    AddBolli TESTO DEFAULT 'N'
);

-- Sconto holds the list's discount chain (also read as its discount flag).
CREATE TABLE Listini (
    Listino TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    Moneta TESTO,
    Ivato TESTO DEFAULT 'N',
    Sconto TESTO,
    ScoSomSost TESTO
);

-- Currencies: Operatore "/" amount / rate = euro, "*" amount x rate = euro.
CREATE TABLE Monete (
    Moneta TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    NumDec INT16 DEFAULT 2,
    NumDecGest INT16 DEFAULT 2,
    Operatore TESTO DEFAULT '/',
    Cee TESTO DEFAULT 'N'
);

-- Exchange rates of a currency from a date on.
CREATE TABLE Cambi (
    Moneta TESTO NOT NULL,
    Data DATA NOT NULL,
    Cambio DOPPIO NOT NULL,
    PRIMARY KEY (Moneta, Data)
);

-- Price-rounding bands, read in order of FinoA; TipoArrot "Nessuno" in the
-- first row means no bands.
CREATE TABLE ArrotLire (
    FinoA DOPPIO NOT NULL PRIMARY KEY,
    ValArrot DOPPIO DEFAULT 0,
    TipoArrot TESTO
);
CREATE TABLE ArrotEuro LIKE ArrotLire;

-- Commission reduction by the equivalent discount.
CREATE TABLE ScontiProvv (
    APartireDa DOPPIO NOT NULL PRIMARY KEY,
    PercRidProvv DOPPIO DEFAULT 0
);

CREATE TABLE NotaFissa (
    NotaFissa TESTO NOT NULL PRIMARY KEY,
    TestoNota MEMO
);

CREATE TABLE BeniUsati (
    BeneUsato TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    DescLib1 TESTO
);

-- Stamp duty: only the first row is used; ...Lire columns for lire documents.
CREATE TABLE TaBolli (
    Riga INT32 NOT NULL PRIMARY KEY,
    CodEseBollo TESTO,
    GruppoBol TESTO,
    MastroBol TESTO,
    ContoBol TESTO,
    PercBolloTratte IMPORTO DEFAULT 0,
    MaxNoBollo IMPORTO DEFAULT 0,
    MaxNoBolloLire IMPORTO DEFAULT 0,
    BolloEsente IMPORTO DEFAULT 0,
    BolloEsenteLire IMPORTO DEFAULT 0,
    Arrotond IMPORTO DEFAULT 0,
    ArrotondLire IMPORTO DEFAULT 0,
    Sca1BolRB IMPORTO DEFAULT 0, Sca1BolRBLire IMPORTO DEFAULT 0, Bollo1RB IMPORTO DEFAULT 0, Bollo1RBLire IMPORTO DEFAULT 0,
    Sca2BolRB IMPORTO DEFAULT 0, Sca2BolRBLire IMPORTO DEFAULT 0, Bollo2RB IMPORTO DEFAULT 0, Bollo2RBLire IMPORTO DEFAULT 0,
    Sca3BolRB IMPORTO DEFAULT 0, Sca3BolRBLire IMPORTO DEFAULT 0, Bollo3RB IMPORTO DEFAULT 0, Bollo3RBLire IMPORTO DEFAULT 0,
    Sca4BolRB IMPORTO DEFAULT 0, Sca4BolRBLire IMPORTO DEFAULT 0, Bollo4RB IMPORTO DEFAULT 0, Bollo4RBLire IMPORTO DEFAULT 0,
    Sca5BolRB IMPORTO DEFAULT 0, Sca5BolRBLire IMPORTO DEFAULT 0, Bollo5RB IMPORTO DEFAULT 0, Bollo5RBLire IMPORTO DEFAULT 0
);

-- Expense master. TipoAddebito: "P" % of goods, "S" weight x amount, "T"
-- stamp rule, "I" pension fund, "R" bank charge per instalment, else fixed.
CREATE TABLE Spese (
    Spesa TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    TipoAddebito TESTO,
    Moneta TESTO,
    Importo IMPORTO DEFAULT 0,
    ImportoMin IMPORTO DEFAULT 0,
    ImportoMax IMPORTO DEFAULT 0,
    ImportoLire IMPORTO DEFAULT 0,
    ImportoMinLire IMPORTO DEFAULT 0,
    ImportoMaxLire IMPORTO DEFAULT 0,
    Percentuale DOPPIO DEFAULT 0,
    Iva TESTO,
    SoggRitAcc TESTO DEFAULT 'N',
    Standard TESTO DEFAULT 'N',
    CassaPrev TESTO DEFAULT 'N',
    Gruppo TESTO,
    Mastro TESTO,
    Conto TESTO,
    AddebitoIva TESTO,
    RifStampa TESTO,
    SoggScontoPagam TESTO DEFAULT 'N'
);
