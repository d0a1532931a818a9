-- Customers and the rest of the chart of accounts, with what hangs on an
-- account: delivery addresses, instalments, declarations of intent; and the
-- small code tables of the order header. Read only for the order program.
-- See README.md.

-- Chart of accounts; customers are accounts of Tipo "3".
CREATE TABLE PianoConti (
    Gruppo TESTO NOT NULL,
    Mastro TESTO NOT NULL,
    Conto TESTO NOT NULL,
    Tipo TESTO,
    Descrizione TESTO,
    RagSoc TESTO,
    RagSoc2 TESTO,
    Indirizzo TESTO,
    CAP TESTO,
    Localita TESTO,
    Pr TESTO,
    Stato TESTO,
    PartIva TESTO,
    CodFisc TESTO,
    Telefono TESTO,
    Email TESTO,
    Email2 TESTO,
    Email3 TESTO,
    Email4 TESTO,
    Listino TESTO,
    Pagamento TESTO,
    Pagamento2 TESTO,
    Sconto TESTO,
    Banca TESTO,
    Iva TESTO,
    IvaSosp TESTO DEFAULT 'N',
    Bolli TESTO DEFAULT 'N',
    Spesa TESTO,
    SpeseBan TESTO DEFAULT 'N',
    RagRb TESTO DEFAULT 'N',
    Agente1 TESTO,
    Agente2 TESTO,
    Provv1 DOPPIO DEFAULT 0,
    Provv2 DOPPIO DEFAULT 0,
    TipoProvv TESTO,
    TipoProvv2 TESTO,
    RagOrd TESTO,
    IndSped TESTO,
    Resa TESTO,
    Vettore TESTO,
    Lingua TESTO,
    Zona TESTO,
    Categoria TESTO,
    GruppoContr TESTO,
    MastroContr TESTO,
    ContoContr TESTO,
    DataChiu DATA,
    Fido TESTO,
    Rischio TESTO,
    NoteCF MEMO,
    PercRitAcc DOPPIO DEFAULT 0,
    CassaPrev TESTO DEFAULT 'N',
    DicIntenti MEMO,
    NrPrgIntenti INT32,
    DataRicComIntenti DATA,
    NrDichIntenti TESTO,
    DataDichIntenti DATA,
    ImportoDichIntenti IMPORTO,
    MeseNoEf1 INT16 DEFAULT 0,
    MeseNoEf2 INT16 DEFAULT 0,
    GioMesSucc1 INT16 DEFAULT 0,
    GioMesSucc2 INT16 DEFAULT 0,
    CompGiornMens TESTO,
    CdcObblig TESTO DEFAULT 'N',
    CDC TESTO,
    PRIMARY KEY (Gruppo, Mastro, Conto)
);
CREATE INDEX PianoConti_Tipo ON PianoConti (Tipo, Descrizione);

-- Delivery addresses of a customer.
CREATE TABLE IndSped (
    IndSped TESTO NOT NULL,
    Gruppo TESTO NOT NULL,
    Mastro TESTO NOT NULL,
    Conto TESTO NOT NULL,
    Tipo TESTO,
    RagSoc TESTO,
    RagSoc2 TESTO,
    Indirizzo TESTO,
    CAP TESTO,
    Localita TESTO,
    Pr TESTO,
    Stato TESTO,
    PRIMARY KEY (IndSped, Gruppo, Mastro, Conto)
);

CREATE TABLE Stati (
    Stato TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    Iso TESTO,
    Cee TESTO DEFAULT 'N'
);

-- Instalments of the accounting; unpaid while NumRegPag/DataRegPag are Null.
CREATE TABLE Scadenze (
    GruppoScad TESTO NOT NULL,
    MastroScad TESTO NOT NULL,
    ContoScad TESTO NOT NULL,
    Tipo TESTO,
    DataScad DATA,
    NumRegPag INT32,
    DataRegPag DATA,
    EntrataUscita TESTO,
    ImportoScadLire IMPORTO DEFAULT 0,
    ImportoScadEuro IMPORTO DEFAULT 0
);
CREATE INDEX Scadenze_Conto ON Scadenze (GruppoScad, MastroScad, ContoScad, Tipo, DataScad);

-- Customers' declarations of intent (VAT exemption up to a ceiling).
CREATE TABLE PdcDicIntenti (
    Gruppo TESTO NOT NULL,
    Mastro TESTO NOT NULL,
    Conto TESTO NOT NULL,
    PdcDicIntenti INT16 NOT NULL,
    Attivo TESTO DEFAULT 'S',
    Descrizione TESTO,
    ProtRicezione TESTO,
    DataRicAE DATA,
    NrPrgIntenti INT32,
    DataRicComIntenti DATA,
    NrDichIntenti TESTO,
    DataDichIntenti DATA,
    ImportoDichIntenti IMPORTO DEFAULT 0,
    DataDAIntenti DATA,
    DataAIntenti DATA,
    RifComunicIntenti INT16 DEFAULT 1,
    PRIMARY KEY (Gruppo, Mastro, Conto, PdcDicIntenti)
);

-- Zones: Sconto is subtracted from unit prices (order currency / lire).
CREATE TABLE Zona (
    Zona TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    Sconto PREZZO DEFAULT 0,
    ScontoLire PREZZO DEFAULT 0
);

CREATE TABLE Agenti (
    Agente TESTO NOT NULL PRIMARY KEY,
    RagSoc TESTO,
    Provv DOPPIO DEFAULT 0
);

CREATE TABLE Vettori (
    Vettore TESTO NOT NULL PRIMARY KEY,
    RagSoc TESTO,
    Indirizzo TESTO,
    CAP TESTO,
    Localita TESTO,
    Pr TESTO
);

CREATE TABLE Contratti (
    Contratto TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    CIG TESTO,
    CUP TESTO
);

CREATE TABLE Banche (
    Banca TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

CREATE TABLE Lingue (
    Lingua TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

CREATE TABLE Rese (
    Resa TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

CREATE TABLE Trasporti (
    Trasporto TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

CREATE TABLE CentriDiCosto (
    CentroDiCosto TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);
