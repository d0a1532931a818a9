#pragma once
// The demo company: a small Italian wholesaler of hardware and building
// supplies ("Velmaris Forniture S.r.l.", Milano), always the same rows, for
// the tests and for trying the program (scripts/run.sh).
//
// What it holds, for whoever writes a test on it:
//   - currencies "Euro" (company currency), "L." (lira, 0 decimals) and "USD"
//     (rates in Cambi); price-rounding bands ArrotEuro/ArrotLire;
//   - VAT codes "22", "10", "4", "N8C" (not taxable, declaration of intent),
//     "N8A" (export), "E15" (excluded, art. 15);
//   - payments "RD", "BB30", "RB3060" (two bank receipts, bank charge "INC"),
//     "CONT" (cash, 2% payment discount); banks, agents "AG01"/"AG02",
//     carriers, warehouses "01"/"02", document types ("ORD" order, "ORA" open
//     order, ...), ScontiProvv bands;
//   - customers (PianoConti Tipo "3", group "01", ledger "05"):
//       0001 "Ferramenta Dell'Orto S.r.l." (Milano; delivery addresses 01, 02;
//            an overdue unpaid instalment), 0002 "Edilizia L'Aquila S.p.A."
//            (declaration of intent 1, VAT "N8C"), 0003 "Bianchi & Figli
//            S.n.c." (cash payment, stamp duty), 0004 "Smith Hardware Inc."
//            (USD price list, English), 0005 "Caffè Sant'Andrea di Rossi
//            Ugo", 0006 "Comune di Bergamo" (contract with CIG/CUP),
//            0007 "Ottica Dell'Acqua" (closed);
//   - articles with and without levels: "VITI-M6", "TRAP-18V", "CASCO"
//     (colours only), "GUANTI" (sizes x colours), "SCARPE-S3" (shoe sizes x
//     colours, a price per pair), "KIT-BAGNO" (bill of materials of
//     "RUB-12", "TUBO-16", "RACC-16"), "CEMENTO-25" (quantity discounts),
//     "LIBRO-MAN" (VAT 4), "LAMP-LED" (WEEE levy article "RAEE-R4"),
//     "SERV-MONT" (service, not in stock), "DELL'ORTO-01", "ZAINO" (inactive);
//     price lists "L1", "L2", "LI" (VAT included), "LUSD"; special prices and
//     discounts in Sconti/ScoQua; a March 2026 promotion on "TRAP-18V";
//   - orders: 2025/11 fulfilled, 2025/12 partly fulfilled, 2026/1 open
//     (Dell'Orto, with level rows and expenses), 2026/2 open (L'Aquila, under
//     the declaration of intent), 2026/3 open (USD, with a WEEE companion
//     line); their open quantities are committed in ArticoliProg (year 2026);
//     NumerOrd rows for 2025 and 2026;
//   - a delivery note and an invoice made from the orders; one document lock
//     of another program (LockGest "F" 2026/1, user "Bianchi"); two rows of
//     the outside firm's order feed "0_TrubalOrd"; the "PdfEmail" row of
//     Appoggio.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class GestConn;

namespace AziendaDemo {

struct Tabella {
    QString nome;
    QStringList colonne;
    QList<QVariantList> righe;
};

// The rows of the demo company, table by table, in load order.
const QList<Tabella>& Dati();
// Loads them into a database that has the schema, in one transaction.
void Carica(GestConn& gestConn, const QString& nomeConn);
// A fingerprint of the rows (changes whenever the demo company changes).
QString Impronta();

// Creates a SQLite company database file with the schema and, when asked,
// the demo company. An existing file is replaced.
void CreaFileSqlite(const QString& file, bool conDemo = true);

} // namespace AziendaDemo
