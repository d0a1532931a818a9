/*
 * Fills the shared company state in one fixed sequence. Each numbered step reads configuration
 * through the menu client or the personal preferences and writes module globals. The currency step
 * computes the lire and euro decimal counts and masks first, so the company-currency step can copy
 * whichever set matches the company's currency. The database step closes and reopens the company
 * database, and the last step marks the program as not closing. The helpers in the unnamed
 * namespace only convert values for those steps.
 */
#include "runtime/parazienda.h"

#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "runtime/ambglob.h"
#include "runtime/apridb.h"
#include "runtime/config.h"
#include "runtime/stato.h"
#include "services/calcoli_valute.h"

#include <QApplication>
#include <QPalette>
#include <QSqlDatabase>

namespace AziendaUtil {

namespace {

// A Qt colour as the long BGR value the windows use.
long coloreLong(const QColor& c)
{
    // Red goes in the low byte and blue in the high one: pure red gives 255, pure blue gives 255
    // << 16 = 16711680.
    return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}

QString testoOPredefinito(const QVariant& v, const QString& predefinito)
{
    const QString t = v.toString();
    // When UtilGlob::Vuoto judges the value empty, the given default replaces it, so an unset
    // currency setting still yields a text.
    return UtilGlob::Vuoto(t) ? predefinito : t;
}

// The three masks of a number of decimals: optional decimals, plain, fixed.
void maschere(int decimali, QString& conDecimali, QString& semplice, QString& fissa)
{
    conDecimali = UtilGlob::CreaFormato(0.0, decimali, QStringLiteral("#"), true, QStringLiteral("#,###"), 0,
                                        QString(), QStringLiteral("^"));
    semplice = UtilGlob::CreaFormato(0.0, decimali, QString(), true, QStringLiteral("#,###"), 0, QString(),
                                     QStringLiteral("^"));
    fissa = UtilGlob::CreaFormato(0.0, decimali, QString(), true, QStringLiteral("#,##0"), 0, QString(),
                                  QStringLiteral("0"));
}

// The leading number of a text, as a numeric reading that stops at the first
// character that is not part of a number ("12abc" -> 12).
double numeroIniziale(const QString& testo)
{
    const QString t = testo.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool punto = false;
    // Only the first dot belongs to the number: "1.2.3" reads 1.2, "-7kg" reads -7, and text with
    // no leading digits such as "abc" or a lone "-" yields 0.
    while (i < t.size() && (t[i].isDigit() || (!punto && t[i] == QLatin1Char('.')))) {
        if (t[i] == QLatin1Char('.'))
            punto = true;
        ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

QString StatoFinestraPerLogin(const QString& lista, const QString& login)
{
    QString testo = lista;
    // The trailing comma lets the last element match like the others and lets the whole-list test
    // accept both "tutti" and "tutti,".
    if (!testo.endsWith(QLatin1Char(',')))
        testo += QLatin1Char(',');
    // Only a list that is exactly "tutti" means everyone; "tutti,op1" is searched as ordinary
    // names.
    if (testo.compare(QLatin1String("tutti,"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("2");
    // Whole elements of the comma list: "ana," is not found in "mariana,".
    const QString cercato = login.trimmed() + QLatin1Char(',');
    if (login.trimmed().isEmpty())
        return QString();
    // Case and the spaces around elements are ignored: the list "op1, OP2" with the login "op2"
    // gives "2".
    for (const QString& voce : testo.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if ((voce.trimmed() + QLatin1Char(',')).compare(cercato, Qt::CaseInsensitive) == 0)
            return QStringLiteral("2");
    return QString();
}

void CaricaParAzienda()
{
    // The menu client must already exist, because it is dereferenced without a check; every config
    // read below goes through it with an empty default.
    MenuClient& client = *mainPakrel::ggMenuClient;
    const auto config = [&](const char* chiave) { return client.LeggiConfig(QString::fromUtf8(chiave), QString()); };

    // 1
    mainPakrel::gdDataOggi = client.DataLavoro();
    mainPakrel::gsDescAzie = config("DescAzie").toString();
    // 2
    gsMonetaDitta = testoOPredefinito(config("Ditta.Moneta"), QStringLiteral("Euro"));
    gsCodLira = testoOPredefinito(config("Ditta.CodLira"), QStringLiteral("L."));
    gsCodEuro = testoOPredefinito(config("Ditta.CodEuro"), QStringLiteral("Euro"));
    gsOperCambio = testoOPredefinito(config("Ditta.OperCambio"), QStringLiteral("/"));
    gsCambioLiraEuro = testoOPredefinito(config("Ditta.CambioLiraEuro"), QStringLiteral("1936,27"));
    // 3
    {
        int prz = 2;
        int imp = 2;
        QString operatore, cee;
        // prz and imp enter as 2 and are reset before the euro read, so the euro read does not
        // inherit the lire results.
        LeggiMoneta(gsCodLira, &prz, &imp, operatore, cee);
        giNumDecLire = imp;
        giNumDecLirePrz = prz;
        maschere(giNumDecLire, gsFmtLireDec, gsFmtLire, gsFmtLireZero);
        maschere(giNumDecLirePrz, gsFmtLirePrzDec, gsFmtLirePrz, gsFmtLirePrzZero);
        prz = 2;
        imp = 2;
        LeggiMoneta(gsCodEuro, &prz, &imp, operatore, cee);
        giNumDecEuro = imp;
        giNumDecEuroPrz = prz;
        maschere(giNumDecEuro, gsFmtEuroDec, gsFmtEuro, gsFmtEuroZero);
        maschere(giNumDecEuroPrz, gsFmtEuroPrzDec, gsFmtEuroPrz, gsFmtEuroPrzZero);
    }
    // 4
    {
        // The company-currency set is a copy of the lire set or of the euro set.
        const bool lire = gsMonetaDitta.compare(gsCodLira, Qt::CaseInsensitive) == 0;
        // Any company currency other than the lira code, compared without case, takes the euro
        // decimals and masks.
        giNumDecMon = lire ? giNumDecLire : giNumDecEuro;
        gsFmtMonDec = lire ? gsFmtLireDec : gsFmtEuroDec;
        gsFmtMonZero = lire ? gsFmtLireZero : gsFmtEuroZero;
        gsFmtMon = lire ? gsFmtLire : gsFmtEuro;
        giNumDecMonPrz = lire ? giNumDecLirePrz : giNumDecEuroPrz;
        gsFmtMonPrzDec = lire ? gsFmtLirePrzDec : gsFmtEuroPrzDec;
        gsFmtMonPrzZero = lire ? gsFmtLirePrzZero : gsFmtEuroPrzZero;
        gsFmtMonPrz = lire ? gsFmtLirePrz : gsFmtEuroPrz;
    }
    // 5
    giNumDecQtaArr = UtilGlob::ValInt(config("Mag.NumDecQta"));
    // 6
    const QPalette tavolozza = QApplication::palette();
    // "Window background" is the background of edit boxes and lists (white
    // in the usual theme), not the grey face of a dialog: a valid code and a
    // field without focus must look like any other edit box.
    publicquelbo::glColNormale = coloreLong(tavolozza.color(QPalette::Base));
    publicquelbo::glColTesto = coloreLong(tavolozza.color(QPalette::Text));
    publicquelbo::glColTestoDis = coloreLong(tavolozza.color(QPalette::Disabled, QPalette::Text));
    {
        const QString got = config("ColBackGotFocus").toString();
        // An empty setting takes the built-in colour; otherwise the text is read as a number.
        CostAzienda::glColBackGotFocus = got.isEmpty() ? 16777088L : static_cast<long>(UtilGlob::ValLong(got));
        const QString lost = config("ColBacklostFocus").toString();
        // An empty lost-focus colour falls back to the normal edit-box background set just above,
        // so glColNormale must be assigned before this line.
        CostAzienda::glColBackLostFocus = lost.isEmpty() ? publicquelbo::glColNormale
                                                         : static_cast<long>(UtilGlob::ValLong(lost));
        // The form colour accepts text with trailing characters and is rounded: "12.6px" becomes
        // 13.
        CostAzienda::glColBackForm = static_cast<long>(
            std::llround(numeroIniziale(LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("ColBackForm"),
                                                          QStringLiteral("0")))));
    }
    // 7
    UtilClient::gsStatoFinestra =
        StatoFinestraPerLogin(LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("Massimizzato")), client.Login());
    // 8
    gsArrotIvaEuro = LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("ArrotIvaEuro"), QStringLiteral("A"));
    gsTastierinoVirgola = LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("TastierinoVirgola"));
    gsDecodHelpAbil = LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("DecodHelpAbil"), QStringLiteral("N"));
    gbDecodHelpPersKey = LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("DecodHelpPersKey"),
                                           QStringLiteral("N"))
                             .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    // 9
    const QString utenteSql = config("SqlLogin").toString();
    const QString pwdSql = config("SqlPwd").toString();
    // The database object held from an earlier call is closed before the new one is opened with
    // the SQL login read just above.
    utilprg::ChiudiDatabase(mainPakrel::ggDb);
    mainPakrel::ggDb = utilprg::ApriDatabase(mainPakrel::gsNomeDbAzie, utenteSql, pwdSql);
    // 10
    mainPakrel::gsFormatoData = FunVarie::LeggiParIni(QStringLiteral("Configurazioni"), QStringLiteral("FormatData"),
                                                      QStringLiteral("dd/mm/yyyy"));
    // The shared environment object is fetched only when it is missing; it is then always marked
    // active and pointed at the menu client.
    if (!mainPakrel::ggAmbGlob)
        mainPakrel::ggAmbGlob = AmbGlob::istanza();
    mainPakrel::ggAmbGlob->obAttivo = true;
    mainPakrel::ggAmbGlob->ogConfig = mainPakrel::ggMenuClient;
    gsTipiBarCode = {QStringLiteral("12"), QStringLiteral("39"), QStringLiteral("13"), QStringLiteral("E8"),
                     QStringLiteral("UA")};
    // Every slot of the prefix table receives the same text.
    gsPrefBarCode.fill(QStringLiteral("§ç°@^"));
    // Cleared last, so the program stops counting as closing only once every step above has
    // succeeded; a thrown error leaves the flag as it was.
    mainPakrel::gbInChiusura = false;
}

} // namespace AziendaUtil
