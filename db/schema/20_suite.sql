-- Tables of the suite that the order program writes: document locks, stock
-- progressives (customer commitments) and print jobs. See README.md.

-- One row per document in use by a terminal. The unique key makes a second
-- lock of the same document fail with a duplicate key.
CREATE TABLE LockGest (
    Tipo TESTO NOT NULL,
    Anno INT16 NOT NULL,
    NumReg INT32 NOT NULL,
    Utente TESTO,
    Stato TESTO,
    Ora DATAORA,
    Gestione TESTO,
    Varie TESTO,
    PadreTipo TESTO,
    PadreAnno INT16 DEFAULT 0,
    PadreNumReg INT32 DEFAULT 0,
    PRIMARY KEY (Tipo, Anno, NumReg)
);

-- Running stock totals per year, warehouse, article and level pair ("~ç~"
-- when the article has no levels). Unique on that identity: two terminals
-- that both create the missing row of a commitment cannot double it.
CREATE TABLE ArticoliProg (
    Anno INT16 NOT NULL,
    Magazzino TESTO NOT NULL,
    Articolo TESTO NOT NULL,
    Livello1 TESTO NOT NULL,
    Livello2 TESTO NOT NULL,
    QtaIniziale IMPORTO DEFAULT 0,
    QtaCarico IMPORTO DEFAULT 0,
    QtaSCarico IMPORTO DEFAULT 0,
    QtaImpCli IMPORTO DEFAULT 0,
    ValImpCli IMPORTO DEFAULT 0,
    ValImpCliLire IMPORTO DEFAULT 0,
    QtaOrdFor IMPORTO DEFAULT 0,
    ValOrdFor IMPORTO DEFAULT 0,
    ValOrdForLire IMPORTO DEFAULT 0,
    PRIMARY KEY (Anno, Magazzino, Articolo, Livello1, Livello2)
);
CREATE INDEX ArticoliProg_Articolo ON ArticoliProg (Articolo, Magazzino, Livello1, Livello2, Anno);
CREATE INDEX ArticoliProg_ArticoloAnno ON ArticoliProg (Articolo, Anno);

-- Documents queued for the suite's print program.
CREATE TABLE DocDaElab (
    Utente TESTO,
    Programma TESTO,
    Anno INT16,
    NumReg INT32,
    DataOraEvas DATAORA,
    Comando TESTO
);
CREATE INDEX DocDaElab_Utente ON DocDaElab (Utente, Programma, Anno);
