/*
 * Builds the registry of look-up keys once, on first use, and answers which key a name stands for.
 * costruisci fills the list in a fixed order. perNome and perTabella return pointers into that
 * static list and take the first entry that matches, so the order decides ties. Trova accepts a
 * key name, a synonym, a table name, or "table:field"; the last form goes through TrovaPerCampo,
 * which may return a copy of a key whose code is swapped for another plain column name. Results
 * are returned as copies, so callers can change them without touching the registry.
 */
#include "platform/aiutochiavi.h"

#include <QHash>
#include <QRegularExpression>

namespace AiutoChiavi {
namespace {

// The handed-back name is the expression itself, so a qualified column such as "Listino.Ivato" is
// also named "Listino.Ivato".
Colonna col(const QString& espressione, const QString& titolo, int larghezza = 0, const QString& formato = {})
{
    QString nome = espressione;
    return Colonna{espressione, nome, titolo, larghezza, formato};
}

// Values for Colonna::formato: "data" marks a date, and the others are number masks passed on
// unchanged for formatting.
const QString FmtData = QStringLiteral("data");
const QString FmtPrezzo = QStringLiteral("#,##0.00^^^^");
const QString FmtImporto = QStringLiteral("#,##0.00");
const QString FmtPercento = QStringLiteral("#,##0.^^");

// The common case: a single code column and a single description column.
Chiave semplice(const QString& nome, const QString& tabella, const QString& codice,
                const QString& descrizione, QList<Colonna> colonne = {}, const QString& titolo = {})
{
    Chiave c;
    c.nome = nome;
    c.tabella = tabella;
    c.codice = QStringList{codice};
    c.descrizione = QStringList{descrizione};
    c.colonne = std::move(colonne);
    c.titolo = titolo;
    return c;
}

QList<Chiave> costruisci()
{
    QList<Chiave> l;

    // The only key whose code has three columns; codiceConto makes decoding split a typed account
    // into those parts and makes the list show it joined.
    Chiave conto;
    conto.nome = QStringLiteral("Conto");
    conto.tabella = QStringLiteral("PianoConti");
    // Kept in this order: ValoriCodice fills the parts from SplitConto in this sequence, and the
    // page search narrows them from left to right.
    conto.codice = QStringList{QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")};
    // The description is the first non-empty one of these, so RagSoc wins when it is filled in.
    conto.descrizione = QStringList{QStringLiteral("RagSoc"), QStringLiteral("Descrizione")};
    conto.colonne = {col(QStringLiteral("Localita"), QStringLiteral("Località"), 18),
                     col(QStringLiteral("Pr"), QStringLiteral("Pr"), 3),
                     col(QStringLiteral("PartIva"), QStringLiteral("Partita IVA"), 13),
                     col(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 2)};
    conto.filtro = TipoFiltro::TipoConto;
    conto.codiceConto = true;
    conto.titolo = QStringLiteral("Piano dei conti");
    l << conto;

    Chiave art = semplice(QStringLiteral("Articolo"), QStringLiteral("Articoli"), QStringLiteral("Articolo"),
                          QStringLiteral("Descrizione"),
                          {col(QStringLiteral("ArtUMVen"), QStringLiteral("U.M."), 4),
                           col(QStringLiteral("BarCode"), QStringLiteral("Codice a barre"), 14)},
                          QStringLiteral("Articoli"));
    // Only Articolo and its copy ArticoloCod name an image column.
    art.colImmagine = QStringLiteral("Immagine");
    l << art;

    // A full copy of Articolo (table, columns, image) that differs only in name and filter.
    // perTabella skips it, so "Articoli" alone always resolves to Articolo.
    Chiave artCod = art;
    artCod.nome = QStringLiteral("ArticoloCod");
    artCod.filtro = TipoFiltro::CodiceBarre;
    l << artCod;

    Chiave liv = semplice(QStringLiteral("Livello"), QStringLiteral("Livelli"), QStringLiteral("Livello"),
                          QStringLiteral("Descrizione"), {}, QStringLiteral("Livelli"));
    liv.filtro = TipoFiltro::LivelloArticolo;
    l << liv;

    // The list prices of one article: the article box is the code control,
    // the chosen row is read back by the caller (Prezzo, PrezzoLire,
    // Listino.Ivato), so the controls are left as they are.
    Chiave artLis;
    artLis.nome = QStringLiteral("ArtListino");
    artLis.tabella = QStringLiteral("ArtListini");
    // Appended verbatim after the table in FROM, which is why it starts with a space; "Listino" is
    // the alias that Risolvi maps to Listini through tabelleUnite.
    artLis.unione = QStringLiteral(" LEFT JOIN Listini Listino ON Listino.Listino = ArtListini.Listino");
    artLis.tabelleUnite = {{QStringLiteral("Listino"), QStringLiteral("Listini")}};
    artLis.codice = QStringList{QStringLiteral("Listino")};
    // Qualified by the join alias: Risolvi splits it at the dot and checks Descrizione against the
    // Listini table.
    artLis.descrizione = QStringList{QStringLiteral("Listino.Descrizione")};
    artLis.colonne = {col(QStringLiteral("DataInizio"), QStringLiteral("Dal"), 10, FmtData),
                      col(QStringLiteral("Prezzo"), QStringLiteral("Prezzo"), 12, FmtPrezzo),
                      col(QStringLiteral("PrezzoLire"), QStringLiteral("Prezzo Lire"), 12, FmtPrezzo),
                      col(QStringLiteral("Sconto"), QStringLiteral("Sconto"), 8),
                      col(QStringLiteral("Listino.Ivato"), QStringLiteral("Ivato"), 3),
                      col(QStringLiteral("Livello1"), QStringLiteral("Livello 1"), 6),
                      col(QStringLiteral("Livello2"), QStringLiteral("Livello 2"), 6)};
    artLis.filtro = TipoFiltro::PrezziArticolo;
    artLis.scriviScelta = false;
    artLis.titolo = QStringLiteral("Listini dell'articolo");
    l << artLis;

    l << semplice(QStringLiteral("FattDocumento"), QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento"),
                  QStringLiteral("Descrizione"), {col(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 2)},
                  QStringLiteral("Tipi documento"));
    l << semplice(QStringLiteral("Listino"), QStringLiteral("Listini"), QStringLiteral("Listino"),
                  QStringLiteral("Descrizione"),
                  {col(QStringLiteral("Moneta"), QStringLiteral("Moneta"), 6),
                   col(QStringLiteral("Ivato"), QStringLiteral("Ivato"), 3)},
                  QStringLiteral("Listini"));
    l << semplice(QStringLiteral("Moneta"), QStringLiteral("Monete"), QStringLiteral("Moneta"),
                  QStringLiteral("Descrizione"), {col(QStringLiteral("NumDec"), QStringLiteral("Decimali"), 3, QStringLiteral("0"))},
                  QStringLiteral("Monete"));
    l << semplice(QStringLiteral("Pagamento"), QStringLiteral("Pagamenti"), QStringLiteral("Pagamento"),
                  QStringLiteral("Descrizione"), {col(QStringLiteral("Sconto"), QStringLiteral("Sconto"), 8)},
                  QStringLiteral("Pagamenti"));
    l << semplice(QStringLiteral("Banca"), QStringLiteral("Banche"), QStringLiteral("Banca"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Banche"));
    l << semplice(QStringLiteral("Iva"), QStringLiteral("TabIva"), QStringLiteral("Iva"), QStringLiteral("Descrizione"),
                  {col(QStringLiteral("Aliquota"), QStringLiteral("Aliquota"), 6, FmtPercento)}, QStringLiteral("Codici IVA"));
    l << semplice(QStringLiteral("Lingua"), QStringLiteral("Lingue"), QStringLiteral("Lingua"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Lingue"));
    l << semplice(QStringLiteral("Agente"), QStringLiteral("Agenti"), QStringLiteral("Agente"),
                  QStringLiteral("RagSoc"), {col(QStringLiteral("Provv"), QStringLiteral("Provvigione"), 6, FmtPercento)},
                  QStringLiteral("Agenti"));

    Chiave ind = semplice(QStringLiteral("IndSped"), QStringLiteral("IndSped"), QStringLiteral("IndSped"),
                          QStringLiteral("RagSoc"),
                          {col(QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 20),
                           col(QStringLiteral("Localita"), QStringLiteral("Località"), 16),
                           col(QStringLiteral("Pr"), QStringLiteral("Pr"), 3)},
                          QStringLiteral("Destinazioni"));
    ind.filtro = TipoFiltro::ContoCliente;
    l << ind;

    l << semplice(QStringLiteral("Vettore"), QStringLiteral("Vettori"), QStringLiteral("Vettore"),
                  QStringLiteral("RagSoc"), {col(QStringLiteral("Localita"), QStringLiteral("Località"), 16)},
                  QStringLiteral("Vettori"));
    l << semplice(QStringLiteral("Trasporto"), QStringLiteral("Trasporti"), QStringLiteral("Trasporto"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Trasporti"));
    l << semplice(QStringLiteral("Resa"), QStringLiteral("Rese"), QStringLiteral("Resa"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Rese"));
    l << semplice(QStringLiteral("Magazzino"), QStringLiteral("Magazzini"), QStringLiteral("Magazzino"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Magazzini"));
    l << semplice(QStringLiteral("Contratti"), QStringLiteral("Contratti"), QStringLiteral("Contratto"),
                  QStringLiteral("Descrizione"),
                  {col(QStringLiteral("CIG"), QStringLiteral("CIG"), 10), col(QStringLiteral("CUP"), QStringLiteral("CUP"), 15)},
                  QStringLiteral("Contratti"));
    l << semplice(QStringLiteral("Stato"), QStringLiteral("Stati"), QStringLiteral("Stato"),
                  QStringLiteral("Descrizione"), {col(QStringLiteral("Iso"), QStringLiteral("ISO"), 3)},
                  QStringLiteral("Stati"));

    Chiave dic = semplice(QStringLiteral("PdcDicIntenti"), QStringLiteral("PdcDicIntenti"),
                          QStringLiteral("PdcDicIntenti"), QStringLiteral("Descrizione"),
                          {col(QStringLiteral("DataDichIntenti"), QStringLiteral("Data dich."), 10, FmtData),
                           col(QStringLiteral("ImportoDichIntenti"), QStringLiteral("Importo"), 12, FmtImporto),
                           col(QStringLiteral("Attivo"), QStringLiteral("Attiva"), 3)},
                          QStringLiteral("Dichiarazioni d'intenti"));
    dic.filtro = TipoFiltro::ContoCliente;
    // ValoriCodice turns the typed code into a qlonglong for this key, and the code search becomes
    // ">=" instead of a prefix.
    dic.codiceNumerico = true;
    l << dic;

    l << semplice(QStringLiteral("ArtUm"), QStringLiteral("ArtUnitaMisura"), QStringLiteral("ArtUM"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Unità di misura"));
    l << semplice(QStringLiteral("CentroDiCosto"), QStringLiteral("CentriDiCosto"), QStringLiteral("CentroDiCosto"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Centri di costo"));
    l << semplice(QStringLiteral("ArtClasseAttr"), QStringLiteral("ArtClassiAttr"), QStringLiteral("ArtClasseAttr"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Classi attributo"));
    l << semplice(QStringLiteral("MagCausale"), QStringLiteral("MagCausali"), QStringLiteral("MagCausale"),
                  QStringLiteral("Descrizione"), {col(QStringLiteral("QualeImporto"), QStringLiteral("Prezzo"), 3)},
                  QStringLiteral("Causali di magazzino"));
    l << semplice(QStringLiteral("Zona"), QStringLiteral("Zona"), QStringLiteral("Zona"), QStringLiteral("Descrizione"),
                  {col(QStringLiteral("Sconto"), QStringLiteral("Sconto"), 10, FmtPrezzo)}, QStringLiteral("Zone"));
    l << semplice(QStringLiteral("Spesa"), QStringLiteral("Spese"), QStringLiteral("Spesa"),
                  QStringLiteral("Descrizione"),
                  {col(QStringLiteral("TipoAddebito"), QStringLiteral("Tipo"), 3),
                   col(QStringLiteral("Moneta"), QStringLiteral("Moneta"), 6),
                   col(QStringLiteral("Importo"), QStringLiteral("Importo"), 10, FmtImporto)},
                  QStringLiteral("Spese"));
    l << semplice(QStringLiteral("NotaFissa"), QStringLiteral("NotaFissa"), QStringLiteral("NotaFissa"),
                  QStringLiteral("TestoNota"), {}, QStringLiteral("Note fisse"));
    l << semplice(QStringLiteral("BeniUsati"), QStringLiteral("BeniUsati"), QStringLiteral("BeneUsato"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Beni usati"));
    l << semplice(QStringLiteral("LivGruppo"), QStringLiteral("LivGruppi"), QStringLiteral("LivGruppo"),
                  QStringLiteral("Descrizione"), {}, QStringLiteral("Gruppi di livelli"));
    return l;
}

// Other names the windows use for the same key.
const QHash<QString, QString>& sinonimi()
{
    // The keys must be lower case, because perNome looks them up with the trimmed name lowered.
    // The values must match a registered nome exactly, because that comparison is case-sensitive.
    static const QHash<QString, QString> s = {
        {QStringLiteral("tabiva"), QStringLiteral("Iva")},
        {QStringLiteral("spese"), QStringLiteral("Spesa")},
        {QStringLiteral("contratto"), QStringLiteral("Contratti")},
        {QStringLiteral("beneusato"), QStringLiteral("BeniUsati")},
        {QStringLiteral("artunitamisura"), QStringLiteral("ArtUm")},
        {QStringLiteral("um"), QStringLiteral("ArtUm")},
        {QStringLiteral("stati"), QStringLiteral("Stato")},
    };
    return s;
}

const QList<Chiave>& registro()
{
    // Built once on first call. Because the list is const and static, the pointers that perNome
    // and perTabella return stay valid for the whole program.
    static const QList<Chiave> r = costruisci();
    return r;
}

const Chiave* perNome(const QString& nome)
{
    // Example: " IVA " is trimmed to "IVA" and matches "Iva" without regard to case. "tabiva"
    // matches no name and is found through the synonym table.
    const QString n = nome.trimmed();
    for (const Chiave& c : registro())
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    // Synonyms are consulted only after no registered name matched.
    const auto s = sinonimi().constFind(n.toLower());
    if (s != sinonimi().constEnd())
        for (const Chiave& c : registro())
            if (c.nome == *s)
                return &c;
    return nullptr;
}

const Chiave* perTabella(const QString& tabella)
{
    const QString t = tabella.trimmed();
    for (const Chiave& c : registro())
        if (c.tabella.compare(t, Qt::CaseInsensitive) == 0 && c.filtro != TipoFiltro::CodiceBarre)
            return &c;
    return nullptr;
}

} // namespace

std::optional<Chiave> TrovaPerCampo(const QString& tabella, const QString& campoChiave)
{
    const QString campo = campoChiave.trimmed();
    // A match requires a key with a single code column; the three-column account key never
    // matches, whatever field is named.
    auto haCodice = [&campo](const Chiave* c) {
        return c && c->codice.size() == 1 && c->codice.first().compare(campo, Qt::CaseInsensitive) == 0;
    };
    const Chiave* perN = perNome(tabella);
    const Chiave* perT = perTabella(tabella);
    // An empty field, or a name key whose code is that field, returns the name key, or else the
    // table key. Example: "BeniUsati:BeneUsato" returns the BeniUsati key unchanged.
    if (campo.isEmpty() || haCodice(perN))
        return perN ? std::optional<Chiave>(*perN) : (perT ? std::optional<Chiave>(*perT) : std::nullopt);
    if (haCodice(perT))
        return *perT;
    // The table's key is preferred as the base. Example: "Articoli:BarCode" finds no name key,
    // takes Articolo through its table, and becomes a copy coded by BarCode.
    const Chiave* base = perT ? perT : perN;
    if (!base)
        return std::nullopt;
    // Another field of the same table as code: only a plain name is
    // accepted here; whether the table has it is checked against the
    // database before any SQL is written.
    static const QRegularExpression nomeSemplice(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Rejects dotted, spaced or quoted fields, so "Listino.Descrizione" gives std::nullopt here.
    if (!nomeSemplice.match(campo).hasMatch())
        return std::nullopt;
    Chiave c = *base;
    c.codice = QStringList{campo};
    // The new code is one plain column. Without these resets, account splitting, integer
    // conversion and the key's filter would apply to it. Example: "PianoConti:Conto" becomes a
    // single-column key coded by Conto with no TipoConto filter.
    c.codiceConto = false;
    c.codiceNumerico = false;
    c.filtro = TipoFiltro::Nessuno;
    return c;
}

std::optional<Chiave> Trova(const QString& nome)
{
    // Only a colon after at least one character splits. "Iva:" gives an empty field and so returns
    // the Iva key; ":Iva" is looked up whole and fails both searches.
    const int dueP = nome.indexOf(QLatin1Char(':'));
    if (dueP > 0)
        return TrovaPerCampo(nome.left(dueP), nome.mid(dueP + 1));
    // Names and synonyms are tried before table names, so "Contratti" returns the key named
    // Contratti, not a key found through its table.
    if (const Chiave* c = perNome(nome))
        return *c;
    if (const Chiave* c = perTabella(nome))
        return *c;
    return std::nullopt;
}

QStringList Nomi()
{
    QStringList n;
    // In registry order, including the ArticoloCod variant.
    for (const Chiave& c : registro())
        n << c.nome;
    return n;
}

} // namespace AiutoChiavi
