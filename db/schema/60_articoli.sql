-- Articles and what the order lines look up for them: languages, bills of
-- materials, supplier data, price lists, promotions, costs, discount tables,
-- units and the level groups (sizes, colours). "~ç~" in a level or key column
-- means the row does not depend on it. See README.md.

-- LivGruppo1 is Null (never empty) for an article without levels.
CREATE TABLE Articoli (
    Articolo TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    DesLunga MEMO,
    TipoCodBarre TESTO,
    BarCode TESTO,
    ArtMag TESTO DEFAULT 'S',
    ArtUM TESTO,
    ArtUMAcq TESTO,
    ArtUMVen TESTO,
    FatConAcq DOPPIO DEFAULT 1,
    FatConVen DOPPIO DEFAULT 1,
    MagFisc TESTO DEFAULT 'S',
    Reparto TESTO,
    Inattivo TESTO DEFAULT 'N',
    Segnalazione TESTO,
    IvaVendite TESTO,
    IvaAcquisti TESTO,
    GruppoMerVen TESTO,
    MastroMerVen TESTO,
    ContoMerVen TESTO,
    GruppoMerVenSoci TESTO,
    MastroMerVenSoci TESTO,
    ContoMerVenSoci TESTO,
    GruppoMerAcq TESTO,
    MastroMerAcq TESTO,
    ContoMerAcq TESTO,
    DataCrea DATA,
    DistBase INT16 DEFAULT 0,
    FlagLivLis INT16 DEFAULT 0,
    LivGruppo1 TESTO,
    LivGruppo2 TESTO,
    Sconto TESTO,
    ArtGruppo TESTO,
    ArtSottoGru TESTO,
    Settore TESTO,
    Provvigione DOPPIO DEFAULT 0,
    PezziPerConf INT32 DEFAULT 0,
    ArtClasseAttr1 TESTO,
    ArtClasseAttr2 TESTO,
    ArtClasseAttr4 TESTO,
    TempoConsegna TESTO,
    Lunghezza DOPPIO DEFAULT 0,
    Larghezza DOPPIO DEFAULT 0,
    Altezza DOPPIO DEFAULT 0,
    ArtRAEE TESTO,
    Cauzione TESTO DEFAULT 'N',
    Immagine TESTO
);
CREATE INDEX Articoli_BarCode ON Articoli (BarCode);
CREATE INDEX Articoli_Descrizione ON Articoli (Descrizione);

CREATE TABLE ArtLingue (
    Articolo TESTO NOT NULL,
    Lingua TESTO NOT NULL,
    DesLunga MEMO,
    PRIMARY KEY (Articolo, Lingua)
);

-- Bills of materials: the components of a parent article.
CREATE TABLE ArtLegami (
    ArticoloPadre TESTO NOT NULL,
    ArticoloFiglio TESTO NOT NULL,
    UM TESTO,
    Qta DOPPIO DEFAULT 0,
    PRIMARY KEY (ArticoloPadre, ArticoloFiglio)
);

CREATE TABLE ArticoliFor (
    Articolo TESTO NOT NULL,
    Livello1 TESTO NOT NULL,
    Livello2 TESTO NOT NULL,
    GruppoFor TESTO NOT NULL,
    MastroFor TESTO NOT NULL,
    ContoFor TESTO NOT NULL,
    UltUM TESTO,
    Moneta TESTO,
    CostoUltimo PREZZO DEFAULT 0,
    PRIMARY KEY (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor)
);

-- Prices of an article in a price list from a date on.
CREATE TABLE ArtListini (
    Articolo TESTO NOT NULL,
    Listino TESTO NOT NULL,
    Livello1 TESTO NOT NULL,
    Livello2 TESTO NOT NULL,
    DataInizio DATA NOT NULL,
    Prezzo PREZZO DEFAULT 0,
    PrezzoLire PREZZO DEFAULT 0,
    Sconto TESTO,
    ScoSomSost TESTO,
    PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizio)
);

CREATE TABLE ArtLisPromozioni (
    Articolo TESTO NOT NULL,
    Listino TESTO NOT NULL,
    Livello1 TESTO NOT NULL,
    Livello2 TESTO NOT NULL,
    DataInizioProm DATA NOT NULL,
    DataFineProm DATA,
    ScontoClie TESTO DEFAULT 'N',
    MessProm TESTO DEFAULT 'N',
    Descrizione TESTO,
    PrezzoProm PREZZO DEFAULT 0,
    PrezzoLireProm PREZZO DEFAULT 0,
    PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizioProm)
);

CREATE TABLE ArticoliCosti (
    Anno INT16 NOT NULL,
    Articolo TESTO NOT NULL,
    Livello1 TESTO NOT NULL,
    Livello2 TESTO NOT NULL,
    CostoUltimo PREZZO DEFAULT 0,
    CostoUltimoLire PREZZO DEFAULT 0,
    MedioPonderale PREZZO DEFAULT 0,
    MedioPonderaleLire PREZZO DEFAULT 0,
    PRIMARY KEY (Anno, Articolo, Livello1, Livello2)
);

-- Quantity discounts and the discount table: every key column holds a real
-- value or the sentinel "~ç~" cut to the column's width ("~ç", "~").
CREATE TABLE ScoQua (
    Articolo TESTO NOT NULL,
    Gruppo TESTO NOT NULL,
    Mastro TESTO NOT NULL,
    Conto TESTO NOT NULL,
    ArtGruppo TESTO NOT NULL,
    ArtSottoGru TESTO NOT NULL,
    Categoria TESTO NOT NULL,
    DaQuantita DOPPIO NOT NULL,
    Prezzo PREZZO DEFAULT 0,
    PrezzoLire PREZZO DEFAULT 0,
    Sconto TESTO,
    ScoTabSost TESTO DEFAULT 'N',
    ScoCliSost TESTO DEFAULT 'N',
    PercRidProvv DOPPIO DEFAULT -1,
    PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, ArtGruppo, ArtSottoGru, Categoria, DaQuantita)
);

CREATE TABLE Sconti (
    Articolo TESTO NOT NULL,
    Gruppo TESTO NOT NULL,
    Mastro TESTO NOT NULL,
    Conto TESTO NOT NULL,
    Tipo TESTO NOT NULL,
    ArtGruppo TESTO NOT NULL,
    ArtSottoGru TESTO NOT NULL,
    Categoria TESTO NOT NULL,
    Prezzo PREZZO DEFAULT 0,
    PrezzoLire PREZZO DEFAULT 0,
    Sconto TESTO,
    SommaSost TESTO,
    PercRidProvv DOPPIO DEFAULT -1,
    PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, Tipo, ArtGruppo, ArtSottoGru, Categoria)
);

CREATE TABLE ArtUnitaMisura (
    ArtUM TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

CREATE TABLE ArtClassiAttr (
    ArtClasseAttr TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO
);

-- Levels (a size, a colour) and level groups (a size range, a colour chart).
CREATE TABLE Livelli (
    Livello TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    LivBarCode TESTO
);
CREATE INDEX Livelli_BarCode ON Livelli (LivBarCode);

CREATE TABLE LivGruppi (
    LivGruppo TESTO NOT NULL PRIMARY KEY,
    Descrizione TESTO,
    LunCodBarre INT16 DEFAULT 0
);

CREATE TABLE LivComp (
    LivGruppo TESTO NOT NULL,
    Livello TESTO NOT NULL,
    PRIMARY KEY (LivGruppo, Livello)
);
