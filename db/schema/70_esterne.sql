-- Tables filled from outside the program: the order feed of the outside firm
-- Trubal (its name begins with a digit, so it is always written in double
-- quotes), and the exchange table that the suite keeps in its common database
-- (created here too, so that a demo company can stand in for it).
-- See README.md.

CREATE TABLE "0_TrubalOrd" (
    Posizione TESTO,
    Revisione TESTO,
    NumOrdine TESTO,
    Riga INT32,
    Ufficio TESTO,
    DataOrd DATA,
    NumRich TESTO,
    DataRich DATA,
    Descrizione TESTO,
    Um TESTO,
    Qta DOPPIO DEFAULT 0,
    DataConsegna DATA,
    Prezzo PREZZO DEFAULT 0,
    Linea TESTO,
    Commessa TESTO,
    CentroDiCosto TESTO
);
CREATE INDEX TrubalOrd_Ordine ON "0_TrubalOrd" (Posizione, Revisione, NumOrdine, Riga);

CREATE TABLE Appoggio (
    Codice TESTO NOT NULL PRIMARY KEY,
    Descr1 TESTO, Descr2 TESTO, Descr3 TESTO, Descr4 TESTO, Descr5 TESTO,
    Memo1 MEMO, Memo2 MEMO, Memo3 MEMO, Memo4 MEMO, Memo5 MEMO
);
