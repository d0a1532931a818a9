/*
 * Builds the demo company as a list of tables and writes it into a database; each table is a name,
 * its column names and its rows of values. genera creates the lookup tables, the chart of
 * accounts, and the articles with their prices and costs. It then adds the orders through
 * aggiungiOrdine, which works out line totals, taxable amounts and VAT and adds the open stock
 * quantities into a commitment map, and it builds the stock progressives last from that map. Dati
 * generates the list once and keeps it. Carica inserts the list in one transaction and Impronta
 * hashes it, both in list order, and CreaFileSqlite recreates a SQLite file with the schema and,
 * optionally, the data.
 */
#include "aziendademo.h"

#include "schema.h"

#include "platform/arrotondamento.h"
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/importo.h"
#include "runtime/utilprg_trans.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>

namespace AziendaDemo {
namespace {

// Written where an article has no level. It fills Livello1 and Livello2 of level-less rows and the
// empty second level of level rows, and takes the same place in the commitment and stock keys,
// which can merge only because both are built with this constant.
const QString NoLiv = QStringLiteral("~ç~");
// Lire per euro: euro = lire ÷ CambioLira rounded to cents, and lire = euro × CambioLira rounded
// to whole lire.
constexpr double CambioLira = 1936.27;

// Parses an amount written as SQL text, with a dot as decimal separator as in "77.47", and wraps
// it in a QVariant of type Importo, the type Impronta recognises. The text must be a valid amount.
QVariant imp(const char* testo)
{
    return QVariant::fromValue(Importo::daTestoSql(QString::fromLatin1(testo)).value());
}

// Wraps a computed amount the same way, so cells from literals and cells from arithmetic carry the
// same type.
QVariant imp(Importo i)
{
    return QVariant::fromValue(i);
}

// Same parsing as imp, but keeps the Importo for arithmetic.
Importo importo(const char* testo)
{
    return Importo::daTestoSql(QString::fromLatin1(testo)).value();
}

// Rounds to decimali decimal places with mode A, in the same call shape that
// UtilGlob::Arrotonda(x, "A", 1, -2) uses for two decimals. A value of 2 gives cents, 0 gives
// whole lire, and 4 gives the ten-thousandths used for costs.
Importo arr(Importo v, int decimali)
{
    return Arrotondamento::arrotonda(v, u"A", 1.0, -decimali);
}

// Null QVariant, bound as NULL when the row is inserted.
QVariant nullo()
{
    return QVariant();
}

// EAN-13 of a 12-digit body: the body followed by its check digit.
QString ean13(const QString& corpo)
{
    // Weights the digits 1, 3, 1, 3 from the left. For example, the body 800123400001 sums to 8 +
    // 3 + 2 + 9 + 4 + 3 = 29, so the check digit is (10 − 9) % 10 = 1 and the result is
    // 8001234000011. The body needs at least 12 digits.
    int somma = 0;
    for (int i = 0; i < 12; ++i)
        somma += corpo.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return corpo + QString::number((10 - somma % 10) % 10);
}

// "10+5" -> the factor 0.90 x 0.95.
double fattoreSconto(const QString& catena)
{
    // Multiplies 1 − p/100 for each part split on '+'. For example, "5+2" gives 0.95 × 0.98 =
    // 0.931, and an empty chain has no parts and gives 1.
    double f = 1.0;
    for (const QString& parte : catena.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        f *= 1.0 - parte.trimmed().toDouble() / 100.0;
    return f;
}

// One article of the built-in catalogue. An empty string means none for barCode, livGruppo1,
// livGruppo2 and artRaee.
struct Articolo {
    const char* codice;
    const char* descrizione;
    const char* um;        // stock unit
    const char* umVen;     // sales unit
    // For example, VITI-M6 is sold in CF with a factor of 100, so 10 CF become 1000 stock units in
    // the commitments.
    double fatConVen;      // sales unit -> stock unit
    const char* iva;
    const char* conto;     // revenue account (ledger 07-01)
    const char* livGruppo1;
    const char* livGruppo2;
    // 0 means one price per list, 1 an L1 price per first level, and 2 an L1 price per pair of
    // levels, as the ArtListini loop writes them.
    int flagLivLis;
    // A non-zero value marks a bill of materials: open order quantities commit its components, not
    // the article itself.
    int distBase;
    // "S" marks a stock article. Only these get costs, generated stock figures and commitments.
    const char* artMag;
    const char* prezzo;    // list L1, euro
    const char* barCode;   // 12-digit body, "" none
    double provvigione;
    const char* artGruppo;
    const char* artRaee;
    // Written to Inattivo; only ZAINO has "S".
    const char* inattivo;
    int pezziPerConf;
};

// Catalogue read by art() and by the article, price, cost and progressive loops; its order is the
// order of the rows they write.
const Articolo articoli[] = {
    {"VITI-M6", "Vite TE M6x20 zincata", "PZ", "CF", 100, "22", "0001", "", "", 0, 0, "S", "4.50", "800123400001", 0,
     "FERR", "", "N", 100},
    {"TRAP-18V", "Trapano avvitatore 18V", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "89.90", "800123400002", 8,
     "ELET", "", "N", 1},
    {"CASCO", "Casco di protezione", "PZ", "PZ", 1, "22", "0001", "COLORI", "", 0, 0, "S", "12.50", "", 0, "ANTI", "",
     "N", 1},
    {"GUANTI", "Guanti da lavoro", "PZ", "PZ", 1, "22", "0001", "TAGLIE", "COLORI", 1, 0, "S", "3.20", "", 0, "ANTI", "",
     "N", 1},
    {"SCARPE-S3", "Scarpe antinfortunistiche S3", "PA", "PA", 1, "22", "0001", "NUMERI", "COLORI", 2, 0, "S", "54.00",
     "", 0, "ANTI", "", "N", 1},
    {"KIT-BAGNO", "Kit installazione bagno", "PZ", "PZ", 1, "22", "0001", "", "", 0, 1, "S", "145.00", "800123400006",
     0, "IDRO", "", "N", 1},
    {"RUB-12", "Rubinetto a sfera 1/2\"", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "18.40", "800123400007", 0,
     "IDRO", "", "N", 1},
    {"TUBO-16", "Tubo multistrato 16 mm", "MT", "MT", 1, "22", "0001", "", "", 0, 0, "S", "2.35", "", 0, "IDRO", "", "N",
     0},
    {"RACC-16", "Raccordo a pressare 16 mm", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "1.90", "", 0, "IDRO", "",
     "N", 10},
    {"CEMENTO-25", "Cemento Portland 25 kg", "SA", "SA", 1, "22", "0001", "", "", 0, 0, "S", "6.80", "800123400010", 0,
     "EDIL", "", "N", 1},
    {"LIBRO-MAN", "Manuale del fai da te", "PZ", "PZ", 1, "4", "0001", "", "", 0, 0, "S", "19.90", "978880000011", 0,
     "EDIT", "", "N", 1},
    {"LAMP-LED", "Lampadina LED 10W E27", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "4.90", "800123400012", 0,
     "ELET", "RAEE-R4", "N", 10},
    {"RAEE-R4", "Contributo RAEE R4", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "N", "0.10", "", 0, "ELET", "", "N", 0},
    {"SERV-MONT", "Servizio di montaggio", "ORE", "ORE", 1, "22", "0002", "", "", 0, 0, "N", "38.00", "", 0, "SERV",
     "", "N", 0},
    {"DELL'ORTO-01", "Cassetta attrezzi Dell'Orto", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "59.00",
     "800123400015", 0, "FERR", "", "N", 1},
    {"ZAINO", "Zaino porta attrezzi (fuori produzione)", "PZ", "PZ", 1, "22", "0001", "", "", 0, 0, "S", "25.00", "", 0,
     "FERR", "", "S", 1},
};

// Linear search by code. An unknown code ends the program through qFatal, so a mistyped article in
// an order stops generation.
const Articolo& art(const QString& codice)
{
    for (const Articolo& a : articoli)
        if (codice == QLatin1String(a.codice))
            return a;
    qFatal("articolo demo sconosciuto");
}

// An empty C string gives a null QString, which testoONull turns into NULL.
QString lvl(const char* s)
{
    return *s ? QString::fromUtf8(s) : QString();
}

// Collects the tables in creation order, which is the order in which Carica inserts them and
// Impronta hashes them.
class Generatore {
public:
    QList<Tabella> tabelle;

    // Appends an empty table with the given columns and returns it for the caller to fill its
    // rows.
    Tabella& tab(const QString& nome, const QStringList& colonne)
    {
        tabelle.append(Tabella{nome, colonne, {}});
        return tabelle.last();
    }
    // Finds a table by name. A missing one ends the program through qFatal, so a table must be
    // created before it is looked up.
    Tabella& trova(const QString& nome)
    {
        for (Tabella& t : tabelle)
            if (t.nome == nome)
                return t;
        qFatal("tabella demo sconosciuta");
    }
};

// The commitments of the open orders, added up by ArticoliProg identity.
struct Impegno {
    // Sum of the open quantities in stock units, with their euro and lire values.
    double qta = 0;
    Importo valEuro;
    Importo valLire;
};
using Impegni = QMap<QString, Impegno>; // "anno|magazzino|articolo|liv1|liv2"

// One order line as aggiungiOrdine reads it; qta is replaced by the sum of the levels when livelli
// is not empty.
struct RigaOrdine {
    QString articolo;  // empty for a descriptive line
    // "A" marks an article line, and "D" a descriptive line that carries only nota.
    QString tipo = QStringLiteral("A");
    double qta = 0;
    double qtaEvasa = 0;
    QString statoRiga; // "", "P", "E"
    QString prezzo;    // unit price in the order currency (SQL text); empty: from the list
    QString nota;
    // level rows: livello1, livello2, qta, unit price
    struct Liv {
        QString l1, l2;
        double qta;
        QString prezzo;
    };
    // When this list is not empty, the line's quantity and unit price are derived from these rows.
    QList<Liv> livelli;
    QString scontoQuant;
    // Written to RigLivRAEE. Order 2026/3 sets it to 2, the RigDet of its RAEE-R4 line.
    int rigLivRaee = 0;
};

// Order header and lines. The defaults give document ORD, list L1, euro at exchange 1 and Italian.
struct Ordine {
    int anno = 0, numero = 0;
    QDate data;
    QString conto; // customer account (01-05-conto)
    QString documento = QStringLiteral("ORD");
    // "E" keeps the whole order out of the commitments.
    QString stato; // "", "P", "E"
    QString listino = QStringLiteral("L1");
    QString moneta = QStringLiteral("Euro");
    // Units of the order currency per euro: euro values are amounts divided by it.
    double cambio = 1;
    // scontoCli is a discount chain applied to every line. ivaTestata, when set, replaces the VAT
    // code of every line and expense.
    QString pagamento, banca, scontoCli, scontoPag, ivaTestata, lingua = QStringLiteral("IT");
    QString agente1;
    double provv1 = 0;
    QString indSped;
    // Written only when above 0; otherwise PdcDicIntenti stays NULL.
    int pdcDicIntenti = 0;
    QString nota;
    QString riferimento;
    QList<RigaOrdine> righe;
    QList<std::pair<QString, Importo>> spese; // expense code, amount
};

// Shorthand for an article line; the prezzo text, when given, overrides the list price.
RigaOrdine riga(const QString& articolo, double qta, double qtaEvasa = 0, const QString& stato = QString(),
                 const QString& prezzo = QString())
{
    RigaOrdine r;
    r.articolo = articolo;
    r.qta = qta;
    r.qtaEvasa = qtaEvasa;
    r.statoRiga = stato;
    r.prezzo = prezzo;
    return r;
}

Ordine ordine(int anno, int numero, QDate data, const QString& conto)
{
    Ordine o;
    o.anno = anno;
    o.numero = numero;
    o.data = data;
    o.conto = conto;
    return o;
}

// Turns empty text into NULL instead of an empty string.
QVariant testoONull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Appends one order to PakrelTest, PakrelDett, PakrelLiv and PakrelSpese, which must already
// exist. Lines take their price from the given list unless they carry their own. Line totals feed
// the goods total and, by VAT code, the taxable amounts, and open stock quantities are added to
// impegni for each year from the order's year to annoStock. Expenses follow, then VAT per code,
// then the header with the totals.
void aggiungiOrdine(Generatore& g, const Ordine& o, Impegni& impegni, const QHash<QString, Importo>& listino,
                    int annoStock)
{
    Tabella& testa = g.trova(QStringLiteral("PakrelTest"));
    Tabella& dett = g.trova(QStringLiteral("PakrelDett"));
    Tabella& liv = g.trova(QStringLiteral("PakrelLiv"));
    Tabella& spese = g.trova(QStringLiteral("PakrelSpese"));
    // Orders in lire keep their amounts in whole lire, while every other currency uses two
    // decimals.
    const bool lira = o.moneta == QLatin1String("L.");
    const int decimali = lira ? 0 : 2;
    // Customer discount factor, applied to every line together with the line's own quantity
    // discount.
    const double fattoreCli = fattoreSconto(o.scontoCli);
    QMap<QString, Importo> imponibili; // VAT code -> taxable amount
    // Rates exist only for the percentage codes. Any other code, such as N8C or E15, finds no
    // entry and is taxed at 0.
    QHash<QString, double> aliquote = {{QStringLiteral("22"), 22}, {QStringLiteral("10"), 10},
                                       {QStringLiteral("4"), 4}};
    Importo totMerce;
    int rigDet = 0;
    for (const RigaOrdine& r : o.righe) {
        // RigDet counts every line, descriptive ones included, and RigLiv repeats it; level rows
        // are tied to their line through that value.
        ++rigDet;
        const int rigLiv = rigDet;
        // A descriptive line has no article, zero amounts and NULL VAT, and adds nothing to the
        // totals or the commitments.
        if (r.tipo == QLatin1String("D")) {
            QVariantList riga(dett.colonne.size());
            riga[dett.colonne.indexOf(QStringLiteral("Anno"))] = o.anno;
            riga[dett.colonne.indexOf(QStringLiteral("NumRif"))] = o.numero;
            riga[dett.colonne.indexOf(QStringLiteral("RigDet"))] = rigDet;
            riga[dett.colonne.indexOf(QStringLiteral("RigLiv"))] = rigLiv;
            riga[dett.colonne.indexOf(QStringLiteral("TipoRiga"))] = r.tipo;
            riga[dett.colonne.indexOf(QStringLiteral("NotaSopraStamp"))] = QStringLiteral("A");
            riga[dett.colonne.indexOf(QStringLiteral("NotaSopra"))] = r.nota;
            riga[dett.colonne.indexOf(QStringLiteral("Iva"))] = nullo();
            riga[dett.colonne.indexOf(QStringLiteral("Qta"))] = 0.0;
            riga[dett.colonne.indexOf(QStringLiteral("ValUnitario"))] = imp("0");
            riga[dett.colonne.indexOf(QStringLiteral("ValTotale"))] = imp("0");
            riga[dett.colonne.indexOf(QStringLiteral("ValLire"))] = imp("0");
            riga[dett.colonne.indexOf(QStringLiteral("ValEuro"))] = imp("0");
            riga[dett.colonne.indexOf(QStringLiteral("QtaEvasa"))] = 0.0;
            riga[dett.colonne.indexOf(QStringLiteral("FatCon"))] = 1.0;
            dett.righe << riga;
            continue;
        }
        const Articolo& a = art(r.articolo);
        // The header VAT, when set, takes precedence over the article's own.
        const QString iva = o.ivaTestata.isEmpty() ? QString::fromLatin1(a.iva) : o.ivaTestata;
        const double fattore = fattoreCli * fattoreSconto(r.scontoQuant);
        // The list price found by article code, or the line's own price text.
        Importo prezzo = r.prezzo.isEmpty() ? listino.value(r.articolo) : Importo::daTestoSql(r.prezzo).value();
        Importo totale;
        double qta = r.qta;
        QList<std::pair<RigaOrdine::Liv, Importo>> righeLiv;
        // The line quantity becomes the sum of the levels, and the unit price their average after
        // discount. For example, GUANTI in order 2026/1 has 6 × 3.20 = 19.20 and 4 × 3.60 = 14.40,
        // so 33.60 over 10 pieces gives 3.36.
        if (!r.livelli.isEmpty()) {
            qta = 0;
            for (const auto& l : r.livelli) {
                const Importo pl = l.prezzo.isEmpty() ? prezzo : Importo::daTestoSql(l.prezzo).value();
                // Each level total is rounded on its own before it is added.
                const Importo tl = arr(pl.per(l.qta * fattore), decimali);
                righeLiv << std::make_pair(l, tl);
                totale += tl;
                qta += l.qta;
            }
            prezzo = arr(totale.diviso(qta * fattore), decimali);
        } else {
            // Total = price × quantity × discount factor, rounded, while the unit price is left
            // undiscounted. For example, CEMENTO-25 in order 2026/2 gives 6.12 × 120 × 0.931 ×
            // 0.92 ≈ 629.028, rounded to two decimals.
            totale = arr(prezzo.per(qta * fattore), decimali);
        }
        // Euro value: lire are divided by CambioLira, euro is kept as it is, and any other
        // currency is divided by the order's exchange. For example, in order 2026/3, 100 × 5.39 =
        // 539.00 USD gives 539 ÷ 1.082 ≈ 498.15.
        auto euro = [&](Importo v) {
            if (lira)
                return arr(v.diviso(CambioLira), 2);
            return o.moneta == QLatin1String("Euro") ? v : arr(v.diviso(o.cambio), 2);
        };
        // Outside lire orders, lire are derived from the rounded euro value: 498.15 × 1936.27 ≈
        // 964552.90, rounded to whole lire.
        auto lire = [&](Importo v) { return lira ? v : arr(euro(v).per(CambioLira), 0); };
        totMerce += totale;
        // Taxable amount collected under the line's VAT code for the VAT pass after the loop.
        imponibili[iva] += totale;

        // ScontoTot joins the customer chain and the quantity chain, so "5+2" and "8" give
        // "5+2+8".
        QStringList catena;
        if (!o.scontoCli.isEmpty())
            catena << o.scontoCli;
        if (!r.scontoQuant.isEmpty())
            catena << r.scontoQuant;
        QVariantList riga(dett.colonne.size());
        // Writes by column name, so the set calls need not follow the order of colDett; a column
        // that is never set stays NULL.
        auto set = [&](const char* c, const QVariant& v) {
            const int i = dett.colonne.indexOf(QLatin1String(c));
            Q_ASSERT(i >= 0);
            riga[i] = v;
        };
        set("Anno", o.anno);
        set("NumRif", o.numero);
        set("RigDet", rigDet);
        set("RigLiv", rigLiv);
        set("TipoRiga", r.tipo);
        set("Articolo", r.articolo);
        set("Descrizione", nullo());
        set("Qta", qta);
        set("Colli", 0);
        set("ValUnitario", imp(prezzo));
        set("ValTotale", imp(totale));
        set("ValLire", imp(lire(totale)));
        set("ValEuro", imp(euro(totale)));
        set("FlScontoPag", QStringLiteral("S"));
        set("ScontoTot", catena.join(QLatin1Char('+')));
        set("ScontoTab", QString());
        set("ScontoCli", o.scontoCli);
        set("ScontoArt", QString());
        set("ScontoQuant", r.scontoQuant);
        set("Iva", iva);
        set("UM", QString::fromLatin1(a.umVen));
        set("FatCon", a.fatConVen);
        set("GruppoVen", QStringLiteral("07"));
        set("MastroVen", QStringLiteral("01"));
        set("ContoVen", QString::fromLatin1(a.conto));
        set("CentroDiCosto", QString::fromLatin1(a.conto) == QLatin1String("0002") ? QStringLiteral("COMM") : QString());
        set("Omaggio", QStringLiteral("N"));
        set("Promozione", QStringLiteral("N"));
        set("PercProvv1", o.provv1);
        set("PercProvv2", 0.0);
        set("NotaSopraStamp", QStringLiteral("N"));
        set("NotaSottoStamp", QStringLiteral("N"));
        set("TipoProv", QString());
        set("QtaEvasa", r.qtaEvasa);
        set("StatoRiga", testoONull(r.statoRiga));
        set("SoggRitAcc", QStringLiteral("S"));
        set("RigLivRAEE", r.rigLivRaee);
        set("CopiaTaglia", 0);
        set("FlagStato", QStringLiteral("0"));
        set("Lunghezza", 0.0);
        set("Larghezza", 0.0);
        set("Altezza", 0.0);
        // The line row is appended before its level rows.
        dett.righe << riga;

        // Writes one PakrelLiv row per level, tied to the line by RigLiv, with an empty second
        // level written as NoLiv.
        for (const auto& [l, tl] : righeLiv) {
            // A shipped line ("E") counts each level as fully shipped. A line with no state gets
            // NULL, and any other state gets 0.
            const double evasa = r.statoRiga == QLatin1String("E") ? l.qta : 0.0;
            liv.righe << QVariantList{o.anno,
                                      o.numero,
                                      rigLiv,
                                      l.l1,
                                      l.l2.isEmpty() ? NoLiv : l.l2,
                                      0,
                                      QString::fromLatin1(a.umVen),
                                      a.fatConVen,
                                      l.qta,
                                      imp(l.prezzo.isEmpty() ? prezzo : Importo::daTestoSql(l.prezzo).value()),
                                      imp(tl),
                                      catena.join(QLatin1Char('+')),
                                      QStringLiteral("0"),
                                      imp(lire(tl)),
                                      imp(euro(tl)),
                                      r.statoRiga.isEmpty() ? QVariant() : QVariant(evasa),
                                      testoONull(r.statoRiga)};
        }

        // The open part of a stock article is committed in every stock year
        // from the order's year to the current one.
        const double aperta = qta - r.qtaEvasa;
        // Nothing is committed when the line is fully shipped, the order is closed ("E") or the
        // article is not a stock one.
        if (aperta <= 0 || o.stato == QLatin1String("E") || QLatin1String(a.artMag) != QLatin1String("S"))
            continue;
        // Adds to the entry keyed "year|01|article|level1|level2" for each year from the order's
        // year to annoStock. For example, TRAP-18V in order 2025/12 (4 ordered, 2 shipped, at
        // 85.41) commits 2 pieces worth 170.82 euro in both 2025 and 2026.
        auto impegna = [&](const QString& articolo, const QString& l1, const QString& l2, double q, Importo ve,
                           Importo vl) {
            for (int anno = o.anno; anno <= annoStock; ++anno) {
                Impegno& i = impegni[QStringLiteral("%1|01|%2|%3|%4").arg(anno).arg(articolo, l1, l2)];
                i.qta += q;
                i.valEuro += ve;
                i.valLire += vl;
            }
        };
        // A bill of materials commits its components, not the article. Each gets these per-unit
        // quantities (the same as the ArtLegami rows of KIT-BAGNO) times the open quantity, with
        // zero values.
        if (a.distBase != 0) {
            // A bill of materials commits its components (quantities only).
            static const QList<std::tuple<const char*, double>> componenti = {
                {"RUB-12", 2}, {"TUBO-16", 3}, {"RACC-16", 4}};
            for (const auto& [figlio, q] : componenti)
                impegna(QString::fromLatin1(figlio), NoLiv, NoLiv, q * aperta, Importo(), Importo());
        } else if (!righeLiv.isEmpty()) {
            // Each level commits its own quantity in stock units together with that level's
            // values.
            for (const auto& [l, tl] : righeLiv)
                impegna(r.articolo, l.l1, l.l2.isEmpty() ? NoLiv : l.l2, l.qta * a.fatConVen, euro(tl), lire(tl));
        } else {
            // Values are the open share of the line's euro and lire values, and the quantity is
            // converted to stock units. For example, 10 CF of VITI-M6 in order 2026/1 commit 10 ×
            // 100 = 1000 with 45.00 euro.
            const Importo ve = arr(euro(totale).per(aperta / qta), 2);
            const Importo vl = arr(lire(totale).per(aperta / qta), 0);
            impegna(r.articolo, NoLiv, NoLiv, aperta * a.fatConVen, ve, vl);
        }
    }

    // Expenses are numbered from 1 within each order.
    int rigaSpesa = 0;
    Importo totSpese;
    for (const auto& [spesa, importoSpesa] : o.spese) {
        // Expenses are taxed under the header VAT, or under 22 when there is none.
        const QString iva = o.ivaTestata.isEmpty() ? QStringLiteral("22") : o.ivaTestata;
        spese.righe << QVariantList{o.anno, o.numero, ++rigaSpesa, spesa, iva, imp(importoSpesa), 0.0, imp("0"),
                                    imp("0"), QStringLiteral("N")};
        totSpese += importoSpesa;
        imponibili[iva] += importoSpesa;
    }
    // VAT per code on the summed taxable amounts, each rounded to the order's decimals. For
    // example, order 2026/2 has only N8C, so its VAT is 0 and TotDocum equals TotImpon.
    Importo totIva;
    for (auto it = imponibili.cbegin(); it != imponibili.cend(); ++it)
        totIva += arr(it.value().per(aliquote.value(it.key(), 0.0) / 100.0), decimali);
    // The taxable total is goods plus expenses, before VAT.
    const Importo totImpon = totMerce + totSpese;

    // The header row is written by column name, like the line rows, after all lines and expenses
    // so that the totals are complete.
    QVariantList riga(testa.colonne.size());
    auto set = [&](const char* c, const QVariant& v) {
        const int i = testa.colonne.indexOf(QLatin1String(c));
        Q_ASSERT(i >= 0);
        riga[i] = v;
    };
    const QString conto = o.conto;
    set("Anno", o.anno);
    set("NumRif", o.numero);
    set("DataRif", o.data);
    set("FattDocumento", o.documento);
    set("NumDoc", o.numero);
    set("DataDoc", o.data);
    set("Stato", testoONull(o.stato));
    set("OrdAperto", QStringLiteral("N"));
    set("Descrizione", QString());
    set("RifCli", o.riferimento);
    set("Interno", QStringLiteral("N"));
    set("GruppoCli", QStringLiteral("01"));
    set("MastroCli", QStringLiteral("05"));
    set("ContoCli", conto);
    set("Tipo", QStringLiteral("3"));
    set("Iva", testoONull(o.ivaTestata));
    set("IvaSosp", QStringLiteral("N"));
    set("Listino", o.listino);
    set("PrezziIvati", QStringLiteral("N"));
    set("Moneta", o.moneta);
    set("Cambio", o.cambio);
    set("Pagamento", o.pagamento);
    set("Banca", testoONull(o.banca));
    set("Acconto", imp("0"));
    set("ScontoCli", o.scontoCli);
    set("ScontoPag", testoONull(o.scontoPag));
    set("ScoPagSuDett", QStringLiteral("N"));
    set("PrezzoOrd", QStringLiteral("1"));
    set("RagOrd", QStringLiteral("S"));
    set("MagazzProv", QStringLiteral("01"));
    set("ConsTotale", QStringLiteral("N"));
    set("DataCons", o.data.addDays(14));
    set("PercRitAcc", 0.0);
    set("ImponRitAcc", imp("0"));
    set("Agente1", testoONull(o.agente1));
    set("PercProvv1", o.provv1);
    set("TipoProvv", o.agente1.isEmpty() ? QStringLiteral("N") : QStringLiteral("C"));
    set("PercProvv2", 0.0);
    set("TipoProvv2", QStringLiteral("N"));
    set("Lingua", o.lingua);
    set("PdcDicIntenti", o.pdcDicIntenti > 0 ? QVariant(o.pdcDicIntenti) : QVariant());
    set("IndSped", testoONull(o.indSped));
    set("Resa", QStringLiteral("FF"));
    set("Trasporto", QStringLiteral("VET"));
    set("Vettore", QStringLiteral("BRT"));
    set("Nota", testoONull(o.nota));
    set("StampoNota", o.nota.isEmpty() ? QStringLiteral("N") : QStringLiteral("S"));
    set("EvasioneNota", QStringLiteral("N"));
    set("TotMerce", imp(totMerce));
    set("TotSpese", imp(totSpese));
    set("TotImpon", imp(totImpon));
    set("TotIva", imp(totIva));
    set("TotDocum", imp(totImpon + totIva));
    set("Abbuono", imp("0"));
    testa.righe << riga;
}

// Builds every table in a fixed order. The Pakrel tables must be created before the first
// aggiungiOrdine, and ArticoliProg after the last, since it reads the commitments the orders leave
// in impegni.
QList<Tabella> genera()
{
    Generatore g;
    // Last stock year: open commitments are repeated in every year up to this one.
    const int annoStock = 2026;

    g.tab(QStringLiteral("Stati"), {"Stato", "Descrizione", "Iso", "Cee"})
        .righe = {{"IT", "Italia", "IT", "S"},
                  {"DE", "Germania", "DE", "S"},
                  {"CH", "Svizzera", "CH", "N"},
                  {"US", "Stati Uniti d'America", "US", "N"}};

    g.tab(QStringLiteral("Monete"), {"Moneta", "Descrizione", "NumDec", "NumDecGest", "Operatore", "Cee"})
        .righe = {{"Euro", "Euro", 2, 2, "/", "S"},
                  {"L.", "Lira italiana", 0, 0, "/", "S"},
                  {"USD", "Dollaro USA", 2, 4, "/", "N"}};
    g.tab(QStringLiteral("Cambi"), {"Moneta", "Data", "Cambio"})
        .righe = {{"USD", QDate(2025, 1, 2), 1.0350}, {"USD", QDate(2026, 1, 2), 1.0820}};
    g.tab(QStringLiteral("ArrotEuro"), {"FinoA", "ValArrot", "TipoArrot"})
        .righe = {{10.0, 0.05, "A"}, {100.0, 0.10, "A"}, {1000.0, 0.50, "S"}, {999999999.0, 1.0, "S"}};
    g.tab(QStringLiteral("ArrotLire"), {"FinoA", "ValArrot", "TipoArrot"})
        .righe = {{10000.0, 50.0, "A"}, {100000.0, 100.0, "A"}, {999999999999.0, 1000.0, "S"}};

    // The rates 22, 10 and 4 match those aggiungiOrdine knows; N8C, N8A and E15 are rated 0 here
    // and get no rate there, so they are taxed at 0.
    g.tab(QStringLiteral("TabIva"),
          {"Iva", "Descrizione", "DescrizioneBreve", "DescrMemo", "Aliquota", "TipoIva", "ApplBolloEse", "IvaMargine"})
        .righe = {
        {"22", "Imponibile 22%", "22%", nullo(), 22.0, "1", "N", 22.0},
        {"10", "Imponibile 10%", "10%", nullo(), 10.0, "1", "N", nullo()},
        {"4", "Imponibile 4%", "4%", nullo(), 4.0, "1", "N", nullo()},
        {"N8C", "Non imponibile art. 8 c.1 lett. c DPR 633/72", "N.I. 8c",
         "Operazione non imponibile ai sensi dell'art. 8, primo comma, lettera c) del D.P.R. 633/72 "
         "(dichiarazione d'intento)",
         0.0, "3", "S", nullo()},
        {"N8A", "Non imponibile art. 8 c.1 lett. a DPR 633/72", "N.I. 8a", nullo(), 0.0, "3", "S", nullo()},
        {"E15", "Escluso art. 15 DPR 633/72", "Escl. 15", nullo(), 0.0, "5", "N", nullo()}};

    g.tab(QStringLiteral("PagTipi"), {"PagTipo", "Descrizione", "TipoEffetto", "AddBolli"})
        .righe = {{"RD", "Rimessa diretta", "", "N"},
                  {"BB", "Bonifico bancario", "", "N"},
                  {"RB", "Ricevuta bancaria", "1", "S"},
                  {"TR", "Tratta", "3", "S"}};
    {
        QStringList col = {"Pagamento", "Descrizione", "Sconto", "PagTipo", "Spesa", "NumScad", "Decorrenza",
                           "GiornoFisso", "Periodicita", "NumGGMM", "TrattamIva"};
        g.tab(QStringLiteral("Pagamenti"), col)
            .righe = {{"RD", "Rimessa diretta", "", "RD", "", 0, "D", 0, "G", 0, ""},
                      {"BB30", "Bonifico 30 gg data fattura", "", "BB", "", 1, "D", 0, "G", 30, ""},
                      {"RB3060", "Ri.Ba. 30-60 gg fine mese", "", "RB", "INC", 2, "F", 0, "M", 1, ""},
                      {"CONT", "Contanti alla consegna, sconto 2%", "2", "RD", "", 0, "D", 0, "G", 0, ""}};
    }
    g.tab(QStringLiteral("Banche"), {"Banca", "Descrizione"})
        .righe = {{"BPM01", "Banco BPM - Milano, ag. 1"},
                  {"ISP02", "Intesa Sanpaolo - filiale di L'Aquila"},
                  {"UNI03", "UniCredit - Bergamo centro"}};
    g.tab(QStringLiteral("Agenti"), {"Agente", "RagSoc", "Provv"})
        .righe = {{"AG01", "Rossi Mario", 5.0}, {"AG02", "Bianchi Lucia", 3.5}};
    g.tab(QStringLiteral("Vettori"), {"Vettore", "RagSoc", "Indirizzo", "CAP", "Localita", "Pr"})
        .righe = {{"BRT", "BRT S.p.A.", "Via dell'Arcoveggio 49/5", "40129", "Bologna", "BO"},
                  {"GLS", "General Logistics Systems Italy S.p.A.", "Via Basilicata 1", "20098",
                   "San Giuliano Milanese", "MI"}};
    g.tab(QStringLiteral("Contratti"), {"Contratto", "Descrizione", "CIG", "CUP"})
        .righe = {{"C2026-01", "Fornitura annuale materiale edile - Comune di Bergamo", "Z1A2B3C4D5",
                   "H11B22000000001"}};
    g.tab(QStringLiteral("Lingue"), {"Lingua", "Descrizione"})
        .righe = {{"IT", "Italiano"}, {"EN", "Inglese"}, {"DE", "Tedesco"}};
    g.tab(QStringLiteral("Rese"), {"Resa", "Descrizione"})
        .righe = {{"FF", "Franco fabbrica"}, {"FD", "Franco destino"}, {"PA", "Porto assegnato"}};
    g.tab(QStringLiteral("Trasporti"), {"Trasporto", "Descrizione"})
        .righe = {{"MIT", "Mittente"}, {"DES", "Destinatario"}, {"VET", "Vettore"}};
    g.tab(QStringLiteral("CentriDiCosto"), {"CentroDiCosto", "Descrizione"})
        .righe = {{"AMM", "Amministrazione"}, {"COMM", "Commerciale"}, {"PROD", "Produzione"}};
    g.tab(QStringLiteral("Zona"), {"Zona", "Descrizione", "Sconto", "ScontoLire"})
        .righe = {{"NORD", "Italia settentrionale", imp("0"), imp("0")},
                  {"CENTRO", "Italia centrale", imp("0.10"), imp("194")},
                  {"SUD", "Italia meridionale e isole", imp("0.20"), imp("387")}};
    g.tab(QStringLiteral("Magazzini"), {"Magazzino", "Descrizione"})
        .righe = {{"01", "Magazzino centrale - Milano"}, {"02", "Deposito di Bergamo"}};
    g.tab(QStringLiteral("MagCausali"),
          {"MagCausale", "Descrizione", "QualeImporto", "CarScar", "MagCausaleDiBa", "MagScaricoComp"})
        .righe = {{"VEN", "Vendita", "L", "S", "SCD", ""},
                  {"SCD", "Scarico componenti di distinta", "M", "S", "", "01"},
                  {"CAR", "Carico da fornitore", "U", "S", "", ""},
                  {"NOM", "Documento senza movimento", "L", "N", "", ""}};
    g.tab(QStringLiteral("FattDocumenti"),
          {"FattDocumento", "Descrizione", "Tipo", "Interno", "MagCausale", "MagCausaleRientro", "Listino",
           "MagProposto", "NumNota1", "NumNota2", "NumNota3", "TabSconti", "DoveStampoDesLung", "GgScadCli",
           "PrezzoDDT", "Segno", "Aperto", "RegimeMargine", "Pagamento"})
        .righe = {
        {"ORD", "Ordine cliente", "O", "N", "VEN", "", "", "01", "N01", "", "", "0", "0", 30, "1", "+", "N", "N", ""},
        {"ORA", "Ordine cliente aperto", "O", "N", "VEN", "", "", "01", "", "", "", "0", "0", 30, "2", "+", "S", "N",
         "$1"},
        {"OINT", "Ordine interno", "O", "S", "NOM", "", "", "01", "", "", "", "0", "0", 0, "0", "+", "N", "N", ""},
        {"DDT", "Documento di trasporto", "D", "N", "VEN", "", "", "01", "", "", "", "0", "0", 0, "1", "+", "N", "N",
         ""},
        {"FAT", "Fattura immediata", "F", "N", "VEN", "", "", "01", "", "", "", "0", "0", 0, "1", "+", "N", "N", ""},
        {"NC", "Nota di credito", "F", "N", "CAR", "", "", "01", "", "", "", "0", "0", 0, "1", "-", "N", "N", ""}};
    // Highest numbers per year, 12 for 2025 and 3 for 2026, the same as the last orders generated
    // below.
    g.tab(QStringLiteral("NumerOrd"), {"Anno", "Numero", "Data"})
        .righe = {{2025, 12, QDate(2025, 12, 15)}, {2026, 3, QDate(2026, 2, 10)}};
    g.tab(QStringLiteral("NotaFissa"), {"NotaFissa", "TestoNota"})
        .righe = {{"N01", "Merce resa franco nostro magazzino di Milano."},
                  {"N02", "Per i nuovi clienti il primo ordine si paga anticipato."}};
    g.tab(QStringLiteral("BeniUsati"), {"BeneUsato", "Descrizione", "DescLib1"})
        .righe = {{"BU01", "Attrezzatura usata ritirata da cliente", ""}};
    g.tab(QStringLiteral("TaBolli"),
          {"Riga", "CodEseBollo", "GruppoBol", "MastroBol", "ContoBol", "PercBolloTratte", "MaxNoBollo",
           "MaxNoBolloLire", "BolloEsente", "BolloEsenteLire", "Arrotond", "ArrotondLire", "Sca1BolRB",
           "Sca1BolRBLire", "Bollo1RB", "Bollo1RBLire"})
        .righe = {{1, "E15", "07", "05", "0009", imp("12"), imp("77.47"), imp("150000"), imp("2"), imp("3873"),
                   imp("0.10"), imp("100"), imp("999999999"), imp("999999999"), imp("2"), imp("3873")}};
    g.tab(QStringLiteral("Spese"),
          {"Spesa", "Descrizione", "TipoAddebito", "Moneta", "Importo", "ImportoMin", "ImportoMax", "ImportoLire",
           "ImportoMinLire", "ImportoMaxLire", "Percentuale", "Iva", "SoggRitAcc", "Standard", "CassaPrev", "Gruppo",
           "Mastro", "Conto", "AddebitoIva", "RifStampa", "SoggScontoPagam"})
        .righe = {
        {"TRA", "Spese di trasporto", "F", "", imp("12"), imp("0"), imp("0"), imp("23235"), imp("0"), imp("0"), 0.0,
         "22", "N", "N", "N", "07", "05", "0001", "", "TRA", "N"},
        {"IMB", "Imballo", "P", "", imp("0"), imp("5"), imp("50"), imp("0"), imp("9681"), imp("96814"), 1.5, "22", "N",
         "S", "N", "07", "05", "0002", "R", "IMB", "S"},
        {"INC", "Spese di incasso Ri.Ba.", "R", "", imp("2.50"), imp("0"), imp("0"), imp("4841"), imp("0"), imp("0"),
         0.0, "E15", "N", "N", "N", "07", "05", "0003", "", "INC", "N"},
        {"BOL", "Bolli su tratte", "T", "", imp("0"), imp("0"), imp("0"), imp("100"), imp("0"), imp("0"), 12.0, "E15",
         "N", "N", "N", "07", "05", "0009", "", "BOL", "A"},
        {"CPR", "Contributo cassa previdenza 4%", "I", "", imp("0"), imp("0"), imp("0"), imp("0"), imp("0"), imp("0"),
         4.0, "22", "S", "N", "S", "07", "05", "0004", "", "CPR", "N"}};
    // Each of these lists gets rows per article in ArtListini below.
    g.tab(QStringLiteral("Listini"), {"Listino", "Descrizione", "Moneta", "Ivato", "Sconto", "ScoSomSost"})
        .righe = {{"L1", "Listino base", "Euro", "N", "", "0"},
                  {"L2", "Listino rivenditori", "Euro", "N", "", "0"},
                  {"LI", "Listino al pubblico IVA inclusa", "Euro", "S", "", "0"},
                  {"LUSD", "Listino esportazione in dollari", "USD", "N", "", "0"}};
    g.tab(QStringLiteral("ScontiProvv"), {"APartireDa", "PercRidProvv"})
        .righe = {{0.0, 0.0}, {10.0, 10.0}, {20.0, 25.0}, {30.0, 50.0}};

    // Chart of accounts: revenue and expense accounts, customers, a supplier.
    QStringList colConti = {"Gruppo", "Mastro", "Conto", "Tipo", "Descrizione", "RagSoc", "RagSoc2", "Indirizzo",
                            "CAP", "Localita", "Pr", "Stato", "PartIva", "CodFisc", "Telefono", "Email", "Listino",
                            "Pagamento", "Sconto", "Banca", "Iva", "Bolli", "Spesa", "SpeseBan", "Agente1", "Provv1",
                            "TipoProvv", "TipoProvv2", "RagOrd", "IndSped", "Resa", "Vettore", "Lingua", "Zona",
                            "Categoria", "DataChiu", "Fido", "NoteCF", "CdcObblig", "CDC", "CompGiornMens"};
    // conto pads shorter rows with NULLs up to the length of colConti, since Carica rejects any
    // row whose size differs from the column count.
    Tabella& conti = g.tab(QStringLiteral("PianoConti"), colConti);
    auto conto = [&](QVariantList v) {
        while (v.size() < colConti.size())
            v << QVariant();
        conti.righe << v;
    };
    conto({"07", "01", "0001", "1", "Ricavi vendita merci"});
    {
        // Revenue account 0002 carries the mandatory cost centre COMM; order lines whose article
        // uses this account get COMM as CentroDiCosto.
        QVariantList v = {"07", "01", "0002", "1", "Ricavi prestazioni di servizi"};
        while (v.size() < colConti.size())
            v << QVariant();
        v[colConti.indexOf("CdcObblig")] = "S";
        v[colConti.indexOf("CDC")] = "COMM";
        v[colConti.indexOf("CompGiornMens")] = "M";
        conti.righe << v;
    }
    // One expense account per code under 07-05.
    for (const char* c : {"0001", "0002", "0003", "0004", "0009"})
        conto({"07", "05", c, "1", QStringLiteral("Rimborsi e addebiti (%1)").arg(QLatin1String(c))});
    conto({"02", "10", "0001", "2", "Metalli Lombardi S.p.A.", "Metalli Lombardi S.p.A.", "", "Via Comasina 120",
           "20161", "Milano", "MI", "IT", "07654320963"});
    // Customers are 0001 to 0007 under 01-05; the orders below use 0001 to 0004.
    conto({"01", "05", "0001", "3", "Ferramenta Dell'Orto S.r.l.", "Ferramenta Dell'Orto S.r.l.", "",
           "Via Roma 12", "20121", "Milano", "MI", "IT", "01234560156", "01234560156", "02 1234567",
           "ordini@dellorto.example", "L1", "RB3060", "", "BPM01", "", "N", "", "S", "AG01", 5.0, "C", "N", "S",
           "01", "FF", "BRT", "IT", "NORD", "RIV", nullo(), "50000", "Cliente storico, consegne al mattino."});
    conto({"01", "05", "0002", "3", "Edilizia L'Aquila S.p.A.", "Edilizia L'Aquila S.p.A.", "",
           "Corso Vittorio Emanuele 45", "67100", "L'Aquila", "AQ", "IT", "01987650662", "01987650662",
           "0862 123456", "acquisti@ediliziaaq.example", "L2", "BB30", "5+2", "ISP02", "N8C", "N", "", "N", "AG02",
           3.5, "C", "N", "S", "01", "FD", "GLS", "IT", "CENTRO", "EDI"});
    conto({"01", "05", "0003", "3", "Bianchi & Figli S.n.c.", "Bianchi & Figli S.n.c.", "", "Via Borgo Palazzo 8",
           "24125", "Bergamo", "BG", "IT", "02345670167", "02345670167", "035 765432", "", "L1", "CONT", "", "", "",
           "S", "", "N", "", 0.0, "N", "N", "N", "", "FF", "", "IT", "NORD", "PRI"});
    conto({"01", "05", "0004", "3", "Smith Hardware Inc.", "Smith Hardware Inc.", "", "350 Fifth Avenue", "10118",
           "New York NY", "", "US", "", "", "+1 212 555 0100", "orders@smithhw.example", "LUSD", "BB30", "", "UNI03",
           "N8A", "N", "", "N", "", 0.0, "N", "N", "N", "", "FF", "", "EN", "", "EST"});
    conto({"01", "05", "0005", "3", "Caffè Sant'Andrea di Rossi Ugo", "Caffè Sant'Andrea", "di Rossi Ugo",
           "Piazza Maggiore 3", "40124", "Bologna", "BO", "IT", "03456780374", "RSSGUO70A01A944X", "051 222333", "",
           "LI", "RD", "", "", "", "N", "", "N", "", 0.0, "N", "N", "N", "", "FF", "", "IT", "CENTRO", "PRI"});
    conto({"01", "05", "0006", "3", "Comune di Bergamo", "Comune di Bergamo", "Settore lavori pubblici",
           "Piazza Matteotti 27", "24122", "Bergamo", "BG", "IT", "00218680161", "80034840167", "035 399111",
           "protocollo@comune.bergamo.example", "L1", "BB30", "", "UNI03", "", "N", "", "N", "", 0.0, "N", "N", "N",
           "", "FD", "", "IT", "NORD", "PA"});
    conto({"01", "05", "0007", "3", "Ottica Dell'Acqua", "Ottica Dell'Acqua", "", "Via Garibaldi 5", "16124",
           "Genova", "GE", "IT", "04567890109", "04567890109", "", "", "L1", "RD", "", "", "", "N", "", "N", "", 0.0,
           "N", "N", "N", "", "FF", "", "IT", "NORD", "PRI", QDate(2024, 12, 31)});
    // Two shipping addresses for customer 0001 and one for 0002; order 2026/1 uses 01.
    g.tab(QStringLiteral("IndSped"), {"IndSped", "Gruppo", "Mastro", "Conto", "Tipo", "RagSoc", "RagSoc2",
                                      "Indirizzo", "CAP", "Localita", "Pr", "Stato"})
        .righe = {{"01", "01", "05", "0001", "3", "Ferramenta Dell'Orto S.r.l.", "Magazzino", "Via dell'Industria 3",
                   "20090", "Segrate", "MI", "IT"},
                  {"02", "01", "05", "0001", "3", "Ferramenta Dell'Orto S.r.l.", "Cantiere di Monza",
                   "Viale Lombardia 210", "20900", "Monza", "MB", "IT"},
                  {"01", "01", "05", "0002", "3", "Edilizia L'Aquila S.p.A.", "Cantiere di Coppito",
                   "Via Salaria Antica Est 1", "67100", "L'Aquila", "AQ", "IT"}};
    g.tab(QStringLiteral("Scadenze"), {"GruppoScad", "MastroScad", "ContoScad", "Tipo", "DataScad", "NumRegPag",
                                       "DataRegPag", "EntrataUscita", "ImportoScadLire", "ImportoScadEuro"})
        .righe = {{"01", "05", "0001", "3", QDate(2025, 11, 30), nullo(), nullo(), "E", imp("2420337.5"),
                   imp("1250")},
                  {"01", "05", "0001", "3", QDate(2025, 10, 31), 4711, QDate(2025, 11, 3), "E", imp("1936270"),
                   imp("1000")},
                  {"01", "05", "0003", "3", QDate(2026, 3, 31), nullo(), nullo(), "E", imp("968135"), imp("500")}};
    // Two declarations for customer 0002, of which only number 1 is active ("S"); order 2026/2 and
    // the invoice below refer to it.
    g.tab(QStringLiteral("PdcDicIntenti"),
          {"Gruppo", "Mastro", "Conto", "PdcDicIntenti", "Attivo", "Descrizione", "ProtRicezione", "DataRicAE",
           "NrPrgIntenti", "DataRicComIntenti", "NrDichIntenti", "DataDichIntenti", "ImportoDichIntenti",
           "DataDAIntenti", "DataAIntenti", "RifComunicIntenti"})
        .righe = {{"01", "05", "0002", 1, "S", "Dichiarazione d'intento 2026", "26011512345678901-000001",
                   QDate(2026, 1, 15), 1, QDate(2026, 1, 16), "12", QDate(2026, 1, 10), imp("50000"),
                   QDate(2026, 1, 1), QDate(2026, 12, 31), 1},
                  {"01", "05", "0002", 2, "N", "Dichiarazione d'intento 2025", "25011412345678901-000007",
                   QDate(2025, 1, 14), 3, QDate(2025, 1, 15), "4", QDate(2025, 1, 9), imp("30000"),
                   QDate(2025, 1, 1), QDate(2025, 12, 31), 1}};

    // Articles, levels and prices.
    g.tab(QStringLiteral("LivGruppi"), {"LivGruppo", "Descrizione", "LunCodBarre"})
        .righe = {{"TAGLIE", "Taglia", 2}, {"COLORI", "Colore", 2}, {"NUMERI", "Numero", 2}};
    // Levels and their groups are filled in step: each Livelli row gets a LivComp row for its
    // group.
    Tabella& livelli = g.tab(QStringLiteral("Livelli"), {"Livello", "Descrizione", "LivBarCode"});
    Tabella& comp = g.tab(QStringLiteral("LivComp"), {"LivGruppo", "Livello"});
    const QList<std::tuple<const char*, const char*, const char*>> taglie = {
        {"S", "Small", "01"}, {"M", "Medium", "02"}, {"L", "Large", "03"}, {"XL", "Extra large", "04"}};
    const QList<std::tuple<const char*, const char*, const char*>> colori = {
        {"RO", "Rosso", "11"}, {"BL", "Blu", "12"}, {"GI", "Giallo", "13"}, {"NE", "Nero", "14"}};
    for (const auto& [l, d, b] : taglie) {
        livelli.righe << QVariantList{l, d, b};
        comp.righe << QVariantList{"TAGLIE", l};
    }
    for (const auto& [l, d, b] : colori) {
        livelli.righe << QVariantList{l, d, b};
        comp.righe << QVariantList{"COLORI", l};
    }
    // Shoe sizes 38 to 46 use the number both as level code and as bar code part.
    for (int n = 38; n <= 46; ++n) {
        livelli.righe << QVariantList{QString::number(n), QStringLiteral("Numero %1").arg(n), QString::number(n)};
        comp.righe << QVariantList{"NUMERI", QString::number(n)};
    }
    g.tab(QStringLiteral("ArtUnitaMisura"), {"ArtUM", "Descrizione"})
        .righe = {{"PZ", "Pezzi"}, {"CF", "Confezione"}, {"MT", "Metri"}, {"KG", "Chilogrammi"},
                  {"SA", "Sacchi"}, {"PA", "Paia"}, {"ORE", "Ore"}};
    g.tab(QStringLiteral("ArtClassiAttr"), {"ArtClasseAttr", "Descrizione"})
        .righe = {{"ZINC", "Zincato"}, {"INOX", "Acciaio inox"}};

    Tabella& tArt = g.tab(QStringLiteral("Articoli"),
                          {"Articolo", "Descrizione", "DesLunga", "TipoCodBarre", "BarCode", "ArtMag", "ArtUM",
                           "ArtUMAcq", "ArtUMVen", "FatConAcq", "FatConVen", "MagFisc", "Reparto", "Inattivo",
                           "Segnalazione", "IvaVendite", "IvaAcquisti", "GruppoMerVen", "MastroMerVen",
                           "ContoMerVen", "GruppoMerAcq", "MastroMerAcq", "ContoMerAcq", "DataCrea", "DistBase",
                           "FlagLivLis", "LivGruppo1", "LivGruppo2", "Sconto", "ArtGruppo", "ArtSottoGru", "Settore",
                           "Provvigione", "PezziPerConf", "ArtRAEE", "Cauzione"});
    QHash<QString, Importo> prezziL1;
    for (const Articolo& a : articoli) {
        // The bar code is completed with its EAN-13 check digit, and TipoCodBarre is "E" only when
        // there is one.
        const QString bc = *a.barCode ? ean13(QString::fromLatin1(a.barCode)) : QString();
        tArt.righe << QVariantList{a.codice, QString::fromUtf8(a.descrizione),
                                   QStringLiteral("%1.\nArticolo della ditta dimostrativa.").arg(QString::fromUtf8(a.descrizione)),
                                   bc.isEmpty() ? "" : "E", testoONull(bc), a.artMag, a.um, a.um, a.umVen, 1.0,
                                   a.fatConVen, "S", "FERRAMENTA", a.inattivo, "N", a.iva, a.iva, "07", "01", a.conto,
                                   "08", "01", "0001", QDate(2024, 3, 1), a.distBase, a.flagLivLis,
                                   testoONull(lvl(a.livGruppo1)), testoONull(lvl(a.livGruppo2)), "", a.artGruppo, "",
                                   "", a.provvigione, a.pezziPerConf, testoONull(QString::fromLatin1(a.artRaee)), "N"};
        // L1 prices by code, the list passed to the orders that use L1.
        prezziL1.insert(QString::fromLatin1(a.codice), importo(a.prezzo));
    }
    g.tab(QStringLiteral("ArtLingue"), {"Articolo", "Lingua", "DesLunga"})
        .righe = {{"TRAP-18V", "EN", "Cordless drill 18V, two batteries"},
                  {"TRAP-18V", "DE", "Akku-Bohrschrauber 18V, zwei Akkus"},
                  {"LAMP-LED", "EN", "LED bulb 10W E27, warm white"}};
    // KIT-BAGNO's components, with the same per-unit quantities that aggiungiOrdine commits.
    g.tab(QStringLiteral("ArtLegami"), {"ArticoloPadre", "ArticoloFiglio", "UM", "Qta"})
        .righe = {{"KIT-BAGNO", "RUB-12", "PZ", 2.0}, {"KIT-BAGNO", "TUBO-16", "MT", 3.0},
                  {"KIT-BAGNO", "RACC-16", "PZ", 4.0}};
    g.tab(QStringLiteral("ArticoliFor"), {"Articolo", "Livello1", "Livello2", "GruppoFor", "MastroFor", "ContoFor",
                                          "UltUM", "Moneta", "CostoUltimo"})
        .righe = {{"VITI-M6", NoLiv, NoLiv, "02", "10", "0001", "CF", "Euro", imp("2.10")},
                  {"TUBO-16", NoLiv, NoLiv, "02", "10", "0001", "MT", "Euro", imp("1.05")}};

    Tabella& lis = g.tab(QStringLiteral("ArtListini"), {"Articolo", "Listino", "Livello1", "Livello2", "DataInizio",
                                                        "Prezzo", "PrezzoLire", "Sconto", "ScoSomSost"});
    QHash<QString, Importo> prezziL2, prezziLusd;
    for (const Articolo& a : articoli) {
        const QString codice = QString::fromLatin1(a.codice);
        const Importo p1 = importo(a.prezzo);
        // Derived prices, each rounded to cents: the older L1 at 95%, L2 at 90%, LI at 122% and
        // LUSD at 110% of the article price. For example, TRAP-18V at 89.90 has an L2 price of
        // 80.91.
        const Importo vecchio = arr(p1.per(0.95), 2);
        const Importo p2 = arr(p1.per(0.9), 2);
        const Importo pi = arr(p1.per(1.22), 2);
        const Importo pusd = arr(p1.per(1.10), 2);
        prezziL2.insert(codice, p2);
        prezziLusd.insert(codice, pusd);
        // Each list row also carries the lire price, rounded to whole lire: for example, 80.91 ×
        // 1936.27 ≈ 156663.61.
        auto riga = [&](const char* listino, const QString& l1, const QString& l2, QDate dal, Importo p) {
            lis.righe << QVariantList{codice, listino, l1, l2, dal, imp(p), imp(arr(p.per(CambioLira), 0)), "", "L"};
        };
        // L1 gets two rows: the 95% price starting in 2025 and the full price starting in 2026.
        riga("L1", NoLiv, NoLiv, QDate(2025, 1, 1), vecchio);
        riga("L1", NoLiv, NoLiv, QDate(2026, 1, 1), p1);
        riga("L2", NoLiv, NoLiv, QDate(2026, 1, 1), p2);
        riga("LI", NoLiv, NoLiv, QDate(2026, 1, 1), pi);
        riga("LUSD", NoLiv, NoLiv, QDate(2026, 1, 1), pusd);
        // Per-size L1 rows where L and XL cost 0.40 more. For example, GUANTI at 3.20 gives 3.60
        // there, the price that order 2026/1 uses for L/BL.
        if (a.flagLivLis == 1) {
            // One price per first level: the large sizes cost more.
            for (const auto& [l, d, b] : taglie) {
                const bool grande = QLatin1String(l) == QLatin1String("L") || QLatin1String(l) == QLatin1String("XL");
                riga("L1", QString::fromLatin1(l), NoLiv, QDate(2026, 1, 1), grande ? p1 + importo("0.40") : p1);
            }
        } else if (a.flagLivLis == 2) {
            // A price per pair: sizes from 43 up cost more, the red ones too.
            for (int n = 38; n <= 46; ++n) {
                for (const auto& [l, d, b] : colori) {
                    // Per size and colour, 4 more from size 43 and 1.50 more for RO. For example,
                    // SCARPE-S3 at 54.00 costs 59.50 in 44/RO.
                    Importo p = n >= 43 ? p1 + importo("4") : p1;
                    if (QLatin1String(l) == QLatin1String("RO"))
                        p += importo("1.50");
                    riga("L1", QString::number(n), QString::fromLatin1(l), QDate(2026, 1, 1), p);
                }
            }
        }
    }
    g.tab(QStringLiteral("ArtLisPromozioni"),
          {"Articolo", "Listino", "Livello1", "Livello2", "DataInizioProm", "DataFineProm", "ScontoClie", "MessProm",
           "Descrizione", "PrezzoProm", "PrezzoLireProm"})
        .righe = {{"TRAP-18V", "L1", NoLiv, NoLiv, QDate(2026, 3, 1), QDate(2026, 3, 31), "N", "S",
                   "Promozione di marzo: trapano a 79,90 euro", imp("79.90"), imp("154708")}};
    {
        // Costs only for stock articles, in 2025 and 2026, as a share of the list price rounded to
        // four decimals. For example, VITI-M6 at 4.50 has a 2026 last cost of 4.50 × 0.58 = 2.61.
        Tabella& costi = g.tab(QStringLiteral("ArticoliCosti"),
                               {"Anno", "Articolo", "Livello1", "Livello2", "CostoUltimo", "CostoUltimoLire",
                                "MedioPonderale", "MedioPonderaleLire"});
        for (const Articolo& a : articoli) {
            if (QLatin1String(a.artMag) != QLatin1String("S"))
                continue;
            for (int anno : {2025, 2026}) {
                const Importo c = arr(importo(a.prezzo).per(anno == 2025 ? 0.55 : 0.58), 4);
                const Importo m = arr(importo(a.prezzo).per(anno == 2025 ? 0.53 : 0.56), 4);
                // Lire counterparts rounded to whole lire, e.g. 2.61 × 1936.27 ≈ 5053.66.
                costi.righe << QVariantList{anno, a.codice, NoLiv, NoLiv, imp(c), imp(arr(c.per(CambioLira), 0)),
                                            imp(m), imp(arr(m.per(CambioLira), 0))};
            }
        }
    }
    g.tab(QStringLiteral("ScoQua"), {"Articolo", "Gruppo", "Mastro", "Conto", "ArtGruppo", "ArtSottoGru",
                                     "Categoria", "DaQuantita", "Prezzo", "PrezzoLire", "Sconto", "ScoTabSost",
                                     "ScoCliSost", "PercRidProvv"})
        .righe = {{"CEMENTO-25", "~ç", "~ç", NoLiv, NoLiv, NoLiv, NoLiv, 50.0, imp("0"), imp("0"), "5", "N", "N", -1.0},
                  {"CEMENTO-25", "~ç", "~ç", NoLiv, NoLiv, NoLiv, NoLiv, 100.0, imp("0"), imp("0"), "8", "N", "N",
                   10.0},
                  {"VITI-M6", "01", "05", "0001", NoLiv, NoLiv, NoLiv, 20.0, imp("4.10"), imp("7939"), "", "S", "S",
                   -1.0}};
    g.tab(QStringLiteral("Sconti"), {"Articolo", "Gruppo", "Mastro", "Conto", "Tipo", "ArtGruppo", "ArtSottoGru",
                                     "Categoria", "Prezzo", "PrezzoLire", "Sconto", "SommaSost", "PercRidProvv"})
        .righe = {{NoLiv, "01", "05", "0001", "3", "FERR", NoLiv, NoLiv, imp("0"), imp("0"), "10", "S", -1.0},
                  {NoLiv, "~ç", "~ç", NoLiv, "~", NoLiv, NoLiv, "RIV", imp("0"), imp("0"), "3", "", 0.0},
                  {"CEMENTO-25", "01", "05", "0002", "3", NoLiv, NoLiv, NoLiv, imp("5.20"), imp("10069"), "", "", 0.0}};

    // Orders and their commitments.
    const QStringList colTesta = {
        "Anno", "NumRif", "DataRif", "FattDocumento", "NumDoc", "DataDoc", "Stato", "OrdAperto", "Descrizione",
        "RifCli", "Interno", "GruppoCli", "MastroCli", "ContoCli", "Tipo", "Iva", "IvaSosp", "Listino", "PrezziIvati",
        "Moneta", "Cambio", "Pagamento", "Banca", "Acconto", "ScontoCli", "ScontoPag", "ScoPagSuDett", "PrezzoOrd",
        "RagOrd", "MagazzProv", "ConsTotale", "DataCons", "PercRitAcc", "ImponRitAcc", "Agente1", "PercProvv1",
        "TipoProvv", "PercProvv2", "TipoProvv2", "Lingua", "PdcDicIntenti", "IndSped", "Resa", "Trasporto",
        "Vettore", "Nota", "StampoNota", "EvasioneNota", "TotMerce", "TotSpese", "TotImpon", "TotIva", "TotDocum",
        "Abbuono"};
    // The four order tables exist from here on, before the first aggiungiOrdine looks them up.
    g.tab(QStringLiteral("PakrelTest"), colTesta);
    const QStringList colDett = {
        "Anno", "NumRif", "RigDet", "RigLiv", "TipoRiga", "Articolo", "Descrizione", "Qta", "Colli", "ValUnitario",
        "ValTotale", "ValLire", "ValEuro", "FlScontoPag", "ScontoTot", "ScontoTab", "ScontoCli", "ScontoArt",
        "ScontoQuant", "Iva", "UM", "FatCon", "GruppoVen", "MastroVen", "ContoVen", "CentroDiCosto", "Omaggio",
        "Promozione", "PercProvv1", "PercProvv2", "NotaSopraStamp", "NotaSopra", "NotaSottoStamp", "TipoProv",
        "QtaEvasa", "StatoRiga", "SoggRitAcc", "RigLivRAEE", "CopiaTaglia", "FlagStato", "Lunghezza", "Larghezza",
        "Altezza"};
    g.tab(QStringLiteral("PakrelDett"), colDett);
    g.tab(QStringLiteral("PakrelLiv"), {"Anno", "NumRif", "RigLiv", "Livello1", "Livello2", "RigLivOrig", "UM",
                                        "FatCon", "Qta", "ValUnitario", "ValTotale", "ScontoTot", "FlagStato",
                                        "ValLire", "ValEuro", "QtaEvasa", "StatoRiga"});
    g.tab(QStringLiteral("PakrelSpese"), {"Anno", "NumRif", "Riga", "Spesa", "Iva", "Importo", "Percentuale",
                                          "ImportoMin", "ImportoMax", "SoggRitAcc"});

    // Collects the commitments of every order below; it is read when ArticoliProg is built.
    Impegni impegni;
    {
        // Closed ("E") and fully shipped, with prices given per line, so it makes no commitments;
        // the DdtDett rows below refer back to its two lines.
        Ordine o = ordine(2025, 11, QDate(2025, 11, 4), QStringLiteral("0001"));
        o.stato = QStringLiteral("E");
        o.pagamento = QStringLiteral("RB3060");
        o.banca = QStringLiteral("BPM01");
        o.agente1 = QStringLiteral("AG01");
        o.provv1 = 5;
        o.riferimento = QStringLiteral("Vs. ordine 2025/881");
        o.righe = {riga(QStringLiteral("VITI-M6"), 20, 20, QStringLiteral("E"), QStringLiteral("4.28")),
                   riga(QStringLiteral("RUB-12"), 6, 6, QStringLiteral("E"), QStringLiteral("17.48"))};
        aggiungiOrdine(g, o, impegni, prezziL1, annoStock);
    }
    {
        // Partly shipped ("P"). TRAP-18V has 2 of 4 open and LIBRO-MAN all 10, committed in both
        // 2025 and 2026.
        Ordine o = ordine(2025, 12, QDate(2025, 12, 15), QStringLiteral("0003"));
        o.stato = QStringLiteral("P");
        o.pagamento = QStringLiteral("CONT");
        o.scontoPag = QStringLiteral("2");
        o.righe = {riga(QStringLiteral("TRAP-18V"), 4, 2, QStringLiteral("P"), QStringLiteral("85.41")),
                   riga(QStringLiteral("LIBRO-MAN"), 10, 0, QString(), QStringLiteral("18.91"))};
        aggiungiOrdine(g, o, impegni, prezziL1, annoStock);
    }
    {
        // Open order with levels, a descriptive line and one expense. Its lines are numbered 1 to
        // 6, with the descriptive line fourth.
        Ordine o = ordine(2026, 1, QDate(2026, 1, 20), QStringLiteral("0001"));
        o.pagamento = QStringLiteral("RB3060");
        o.banca = QStringLiteral("BPM01");
        o.agente1 = QStringLiteral("AG01");
        o.provv1 = 5;
        o.indSped = QStringLiteral("01");
        o.riferimento = QStringLiteral("Vs. ordine 2026/17 del 19/01/2026");
        o.nota = QStringLiteral("Consegnare al mattino.\nTelefonare prima al magazzino di Segrate.");
        // Quantity 0 here; aggiungiOrdine takes the quantity from the two level rows.
        RigaOrdine guanti = riga(QStringLiteral("GUANTI"), 0);
        guanti.livelli = {{QStringLiteral("M"), QStringLiteral("RO"), 6, QStringLiteral("3.20")},
                          {QStringLiteral("L"), QStringLiteral("BL"), 4, QStringLiteral("3.60")}};
        RigaOrdine descrittiva = riga(QString(), 0);
        descrittiva.tipo = QStringLiteral("D");
        descrittiva.nota = QStringLiteral("Merce da consegnare in un'unica soluzione");
        o.righe = {riga(QStringLiteral("VITI-M6"), 10),
                   riga(QStringLiteral("TRAP-18V"), 2),
                   guanti,
                   descrittiva,
                   riga(QStringLiteral("LIBRO-MAN"), 3),
                   riga(QStringLiteral("DELL'ORTO-01"), 1)};
        o.spese = {{QStringLiteral("TRA"), importo("12")}};
        aggiungiOrdine(g, o, impegni, prezziL1, annoStock);
    }
    {
        // Priced from L2 with the customer chain 5+2, header VAT N8C and declaration 1. CEMENTO-25
        // commits 120, and KIT-BAGNO commits its components.
        Ordine o = ordine(2026, 2, QDate(2026, 2, 3), QStringLiteral("0002"));
        o.listino = QStringLiteral("L2");
        o.pagamento = QStringLiteral("BB30");
        o.banca = QStringLiteral("ISP02");
        o.scontoCli = QStringLiteral("5+2");
        o.ivaTestata = QStringLiteral("N8C");
        o.pdcDicIntenti = 1;
        o.agente1 = QStringLiteral("AG02");
        o.provv1 = 3.5;
        o.riferimento = QStringLiteral("Cantiere di Coppito");
        RigaOrdine cemento = riga(QStringLiteral("CEMENTO-25"), 120);
        cemento.scontoQuant = QStringLiteral("8");
        o.righe = {cemento, riga(QStringLiteral("KIT-BAGNO"), 1)};
        o.spese = {{QStringLiteral("TRA"), importo("12")}};
        aggiungiOrdine(g, o, impegni, prezziL2, annoStock);
    }
    {
        // In dollars at 1.082 per euro, priced from LUSD. RAEE-R4 is not a stock article, so only
        // LAMP-LED is committed.
        Ordine o = ordine(2026, 3, QDate(2026, 2, 10), QStringLiteral("0004"));
        o.listino = QStringLiteral("LUSD");
        o.moneta = QStringLiteral("USD");
        o.cambio = 1.082;
        o.pagamento = QStringLiteral("BB30");
        o.banca = QStringLiteral("UNI03");
        o.ivaTestata = QStringLiteral("N8A");
        o.lingua = QStringLiteral("EN");
        o.riferimento = QStringLiteral("PO 55012");
        RigaOrdine lampade = riga(QStringLiteral("LAMP-LED"), 100);
        // Points at RigDet 2, the RAEE-R4 line that follows.
        lampade.rigLivRaee = 2;
        o.righe = {lampade, riga(QStringLiteral("RAEE-R4"), 100)};
        aggiungiOrdine(g, o, impegni, prezziLusd, annoStock);
    }

    // Stock progressives: opening stock and movements of the stock articles,
    // and the commitments of the open orders above.
    Tabella& prog = g.tab(QStringLiteral("ArticoliProg"),
                          {"Anno", "Magazzino", "Articolo", "Livello1", "Livello2", "QtaIniziale", "QtaCarico",
                           "QtaSCarico", "QtaImpCli", "ValImpCli", "ValImpCliLire", "QtaOrdFor", "ValOrdFor",
                           "ValOrdForLire"});
    // Keyed like impegni. The four values are opening stock, loads, unloads and quantity on order.
    QMap<QString, std::array<double, 4>> giacenze; // iniziale, carico, scarico, ordinato
    int n = 0;
    for (const Articolo& a : articoli) {
        // Only stock articles without levels get generated figures, and n counts them. For
        // example, VITI-M6 (n = 1) gets 100, 40, 25 and, in 2026, 10 on order.
        if (QLatin1String(a.artMag) != QLatin1String("S") || *a.livGruppo1)
            continue;
        ++n;
        for (int anno : {2025, 2026})
            giacenze[QStringLiteral("%1|01|%2|%3|%3").arg(anno).arg(QLatin1String(a.codice), NoLiv)] = {
                100.0 * n, 40.0 * n, 25.0 * n, anno == 2026 ? 10.0 * n : 0.0};
    }
    // Level figures for GUANTI in 2026, including one pair (S/NE) that no order commits.
    for (const auto& [l1, l2] : QList<std::pair<const char*, const char*>>{{"M", "RO"}, {"L", "BL"}, {"S", "NE"}})
        giacenze[QStringLiteral("2026|01|GUANTI|%1|%2").arg(QLatin1String(l1), QLatin1String(l2))] = {50, 20, 10, 0};
    for (const char* c : {"RO", "GI"})
        giacenze[QStringLiteral("2026|01|CASCO|%1|%2").arg(QLatin1String(c), NoLiv)] = {30, 0, 5, 0};
    // CEMENTO-25 also has stock in warehouse 02.
    giacenze[QStringLiteral("2026|02|CEMENTO-25|%1|%1").arg(NoLiv)] = {500, 0, 0, 0};
    // Every committed key gets a row, with zero stock where no figures were generated.
    for (auto it = impegni.cbegin(); it != impegni.cend(); ++it)
        if (!giacenze.contains(it.key()))
            giacenze[it.key()] = {0, 0, 0, 0};
    // QMap iterates in key order, so the rows come out sorted by key text regardless of the order
    // in which they were added.
    for (auto it = giacenze.cbegin(); it != giacenze.cend(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('|'));
        // A key with no commitment yields a default Impegno, which is all zero.
        const Impegno i = impegni.value(it.key());
        const auto& q = it.value();
        // Quantities become amounts through Importo::daDouble. QtaOrdFor takes the fourth
        // generated figure, and ValOrdFor and ValOrdForLire stay 0.
        prog.righe << QVariantList{k[0].toInt(), k[1], k[2], k[3], k[4], imp(Importo::daDouble(q[0])),
                                   imp(Importo::daDouble(q[1])), imp(Importo::daDouble(q[2])),
                                   imp(Importo::daDouble(i.qta)), imp(i.valEuro), imp(i.valLire),
                                   imp(Importo::daDouble(q[3])), imp("0"), imp("0")};
    }

    // Documents of the suite's other programs made from the orders.
    g.tab(QStringLiteral("DdtTest"), {"Anno", "NumRif", "PreDoc", "NumDoc", "DataDoc", "DataRif", "Stato",
                                      "FattDocumento", "GruppoCli", "MastroCli", "ContoCli", "Tipo", "Moneta",
                                      "Pagamento", "Iva", "Peso", "TotMerce", "TotImpon", "TotIva", "TotDocum"})
        .righe = {{2025, 30, "", 30, QDate(2025, 11, 10), QDate(2025, 11, 10), "S", "DDT", "01", "05", "0001", "3",
                   "Euro", "RB3060", "", 42.5, imp("190.48"), imp("190.48"), imp("41.91"), imp("232.39")}};
    g.tab(QStringLiteral("DdtDett"), {"Anno", "NumRif", "RigDet", "RigLiv", "TipoRiga", "Articolo", "Qta",
                                      "ValUnitario", "ValTotale", "ValEuro", "Iva", "UM", "FatCon", "TipoProv",
                                      "AnnoRifProv", "NumRifProv", "RigaRifProv", "QtaProv"})
        .righe = {{2025, 30, 1, 1, "A", "VITI-M6", 20.0, imp("4.28"), imp("85.60"), imp("85.60"), "22", "CF", 100.0,
                   "O", 2025, 11, 1, 20.0},
                  {2025, 30, 2, 2, "A", "RUB-12", 6.0, imp("17.48"), imp("104.88"), imp("104.88"), "22", "PZ", 1.0,
                   "O", 2025, 11, 2, 6.0}};
    // Invoice for customer 0002 under N8C and declaration 1, so its VAT is 0.
    g.tab(QStringLiteral("FatTest"), {"Anno", "NumRif", "PreDoc", "NumDoc", "DataDoc", "DataRif", "FattDocumento",
                                      "GruppoCli", "MastroCli", "ContoCli", "Tipo", "PdcDicIntenti", "Moneta",
                                      "Pagamento", "Iva", "TotMerce", "TotImpon", "TotIva", "TotDocum", "Bolli"})
        .righe = {{2026, 5, "", 5, QDate(2026, 1, 28), QDate(2026, 1, 28), "FAT", "01", "05", "0002", "3", 1, "Euro",
                   "BB30", "N8C", imp("3200"), imp("3200"), imp("0"), imp("3200"), "S"}};
    g.tab(QStringLiteral("FatDett"), {"Anno", "NumRif", "RigDet", "RigLiv", "TipoRiga", "Articolo", "Qta",
                                      "ValUnitario", "ValTotale", "ValEuro", "Iva", "UM", "FatCon", "TipoProv"})
        .righe = {{2026, 5, 1, 1, "A", "CEMENTO-25", 500.0, imp("6.40"), imp("3200"), imp("3200"), "N8C", "SA", 1.0,
                   ""}};

    g.tab(QStringLiteral("LockGest"), {"Tipo", "Anno", "NumReg", "Utente", "Stato", "Ora", "Gestione", "Varie",
                                       "PadreTipo", "PadreAnno", "PadreNumReg"})
        .righe = {{"F", 2026, 1, "Bianchi", "7", QDateTime(QDate(2026, 2, 11), QTime(9, 15)), "F", "", "", 0, 0}};

    // The name carries its own double quotes, so it reaches the INSERT quoted.
    g.tab(QStringLiteral("\"0_TrubalOrd\""),
          {"Posizione", "Revisione", "NumOrdine", "Riga", "Ufficio", "DataOrd", "NumRich", "DataRich", "Descrizione",
           "Um", "Qta", "DataConsegna", "Prezzo", "Linea", "Commessa", "CentroDiCosto"})
        .righe = {{"P-0042", "0", "TR-2026-015", 1, "Acquisti Torino", QDate(2026, 2, 2), "RQ-118", QDate(2026, 1, 30),
                   "Guanto antitaglio livello 5 taglia 9", "PA", 40.0, QDate(2026, 2, 20), imp("6.75"), "Linea 3",
                   "CM-7781", "PROD"},
                  {"P-0042", "0", "TR-2026-015", 2, "Acquisti Torino", QDate(2026, 2, 2), "RQ-118", QDate(2026, 1, 30),
                   "Occhiale protettivo antiappannante", "PZ", 25.0, QDate(2026, 2, 20), imp("4.10"), "Linea 3",
                   "CM-7781", "PROD"}};
    g.tab(QStringLiteral("Appoggio"), {"Codice", "Descr1", "Memo1", "Descr2", "Memo2"})
        .righe = {{"PdfEmail", "Ordine n. §NumDoc§ del §DataDoc§",
                   "Gentile cliente,\nin allegato l'ordine n. §NumDoc§.\nCordiali saluti.\nVelmaris Forniture S.r.l.",
                   "Conferma d'ordine", "In allegato la conferma del Vostro ordine."}};
    return g.tabelle;
}

} // namespace

// Generated on the first call and kept for the life of the program. As a function-local static it
// is initialised once, and later calls return the same list.
const QList<Tabella>& Dati()
{
    static const QList<Tabella> dati = genera();
    return dati;
}

// Inserts every row of Dati() into the already existing tables of nomeConn, inside one
// transaction.
void Carica(GestConn& gestConn, const QString& nomeConn)
{
    utilprg::GuardiaTrans trans(&gestConn, nomeConn);
    for (const Tabella& t : Dati()) {
        // One ? per column, bound from the row's values in column order.
        QStringList segnaposto;
        for (int i = 0; i < t.colonne.size(); ++i)
            segnaposto << QStringLiteral("?");
        // Table and column names are put into the text as they are; only the values are bound.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(t.nome, t.colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
        for (const QVariantList& riga : t.righe) {
            // A row whose size differs from the column count throws ErroreDb before it is bound,
            // so Conferma is never reached.
            if (riga.size() != t.colonne.size())
                throw ErroreDb(ErroriDb::Generico, QString(),
                               QStringLiteral("Azienda dimostrativa: riga di %1 con %2 valori invece di %3")
                                   .arg(t.nome)
                                   .arg(riga.size())
                                   .arg(t.colonne.size()));
            gestConn.EseguiSqlPar(nomeConn, sql, riga);
        }
    }
    // Reached only after every row of every table has been inserted.
    trans.Conferma();
}

// Fingerprint of the demo data. Names, columns and every value are streamed in list order and
// hashed, so any change of table order, row order or value changes the result.
QString Impronta()
{
    QByteArray dati;
    // The stream writes into dati in memory.
    QDataStream s(&dati, QIODevice::WriteOnly);
    for (const Tabella& t : Dati()) {
        s << t.nome << t.colonne;
        for (const QVariantList& riga : t.righe)
            for (const QVariant& v : riga)
                s << (v.userType() == qMetaTypeId<Importo>() ? QVariant(v.value<Importo>().testoSql()) : v);
    }
    // The first 12 hex digits of the SHA-1.
    return QString::fromLatin1(QCryptographicHash::hash(dati, QCryptographicHash::Sha1).toHex().left(12));
}

// Recreates the file from scratch, always with the schema and with the demo data only when conDemo
// is true.
void CreaFileSqlite(const QString& file, bool conDemo)
{
    // Removes the file together with its SQLite -wal and -shm companions, so nothing of an earlier
    // database is left beside the new one.
    for (const char* suffisso : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffisso));
    GestConn gc;
    const QString conn = gc.CreaConnSqlite(file);
    // The schema goes in before the data, because Carica inserts into tables that must already
    // exist.
    SchemaDb::Crea(gc, conn);
    if (conDemo)
        Carica(gc, conn);
    // Closes every connection the manager opened.
    gc.ChiudiTutte();
}

} // namespace AziendaDemo
