/*
 * Decides whether a key opens a look-up, loads the look-up options into the shared library object
 * ggAziAiuti and its form, opens the look-up, then puts the options back. The options are column
 * lists, the pass-through flag, margins and article images, read from personal parameters and the
 * ini file. The image settings are kept in namespace globals between calls: gsImmaginiArt is read
 * while it is empty, and gsImgDove empty means the image layout has not been read yet.
 * TipoContoHelp turns an account kind and code into the suffix that picks an account look-up's
 * column list. The preparation steps swallow their own exceptions, so a failed read never stops a
 * look-up.
 */
#include "services/aiutoricerca.h"

#include "platform/aziaiutodecod.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/stato.h"
#include "services/frmaiuto.h"
#include "services/funvarie.h"
#include "services/windll.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

namespace AziendaUtil {

namespace {

// Accepts an optional sign, digits and at most one comma or dot fraction, with spaces around. The
// comma becomes a dot before conversion: " -4 " gives -4 and "1,5" gives 1.5. "1e3" and "" are
// rejected, and *valore is then left untouched.
bool numerico(const QString& t, double* valore)
{
    // Static, so the pattern is compiled only once.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d+)?\\s*$"));
    if (!re.match(t).hasMatch())
        return false;
    *valore = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
    return true;
}

// "g" general accounts "1", "c" customers "3", "f" suppliers "2".
QString letteraConto(const QString& codice)
{
    // Only the first character counts, in any case: "C123" gives "3". An empty code or any other
    // letter gives an empty string, which callers read as "no kind".
    if (codice.isEmpty())
        return QString();
    switch (codice.at(0).toLower().unicode()) {
    case 'g': return QStringLiteral("1");
    case 'c': return QStringLiteral("3");
    case 'f': return QStringLiteral("2");
    default: return QString();
    }
}

// A personal parameter as text; a failed read gives the default (every
// preparation step of a look-up goes on after its own failure).
QString personale(const QString& sezione, const QString& chiave, const QString& predefinito)
{
    try {
        return LeggiParPers(sezione, chiave, QVariant(predefinito)).toString();
    } catch (...) {
        return predefinito;
    }
}

// An exception gives an empty value and status "0", the same status preparaImmagini treats as "key
// not found" before falling back on another key.
QString ini(const QString& sezione, const QString& chiave, QString* stato = nullptr)
{
    try {
        QString valore;
        const QString s = FunVarie::LeggiParIni(sezione, chiave, QString(), valore);
        if (stato)
            *stato = s;
        return valore;
    } catch (...) {
        if (stato)
            *stato = QStringLiteral("0");
        return QString();
    }
}

void mostraImg(AziAiutoDecod* lib, frmAiuto* f, bool mostra)
{
    // The flag is set on both the library and the form (when there is one), so the two never
    // disagree.
    lib->ImpostaPar(QStringLiteral("MostraImg"), 12, mostra);
    if (f)
        f->ovLeggiPar(QStringLiteral("MostraImg"), mostra);
}

// The image options of an article look-up (step 9 of the look-up).
void preparaImmagini(AziAiutoDecod* lib, frmAiuto* f)
{
    // Read only while empty, so a stored "S" or "N" is kept for later look-ups.
    if (gsImmaginiArt.isEmpty())
        gsImmaginiArt = personale(QStringLiteral("Articoli"), QStringLiteral("Immagini"), QStringLiteral("N"));
    if (gsImmaginiArt.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0) {
        QString stato;
        QString cartella = ini(QStringLiteral("Base"), QStringLiteral("DirImgArt"), &stato);
        // Status "0" from DirImgArt falls back on the older DirImmagini key.
        if (stato == QLatin1String("0"))
            cartella = ini(QStringLiteral("Base"), QStringLiteral("DirImmagini"));
        // A path counts as absolute with a drive letter ("C:\img"), a UNC prefix ("\\srv\img") or
        // a leading slash. Any other path is joined under DriveDB.
        const bool assoluta = (cartella.size() > 1 && cartella.at(1) == QLatin1Char(':'))
                              || cartella.startsWith(QStringLiteral("\\\\")) || cartella.startsWith(QLatin1Char('/'));
        if (!assoluta)
            cartella = UtilGlob::ComponiPath(QString(), ini(QStringLiteral("Base"), QStringLiteral("DriveDB")), cartella);
        gsDirImgArt = cartella;
    }
    if (gsImgDove.isEmpty()) {
        gdImgRapVertOriz = UtilGlob::ValNum(personale(QStringLiteral("Articoli"), QStringLiteral("ImgRapVertOriz"),
                                                      QStringLiteral("0")));
        gbImgDimReali = personale(QStringLiteral("Articoli"), QStringLiteral("ImgDimReali"), QStringLiteral("S"))
                        == QLatin1String("S");
        QString dove = personale(QStringLiteral("Articoli"), QStringLiteral("ImgDove"), QStringLiteral("D"));
        const bool verticale = dove == QLatin1String("A") || dove == QLatin1String("B");
        const long spazio = UtilGlob::ValLong(personale(QStringLiteral("Articoli"), QStringLiteral("ImgSpazio"),
                                                        verticale ? QStringLiteral("2000") : QStringLiteral("5000")));
        const double meta = (verticale ? Windll::AltezzaSchermo() : Windll::LarghezzaSchermo()) / 2.0;
        // The requested space is capped at half the screen side it grows along. For example, a
        // request of 5000 with a screen width of 8000 gives 4000.
        glImgSpazio = static_cast<long>(UtilGlob::Minimo(meta, static_cast<double>(spazio)));
        gsImgDove = dove.isEmpty() ? QStringLiteral("D") : dove;
    }
    if (gsImmaginiArt.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0) {
        mostraImg(lib, f, true);
        lib->ImpostaPar(QStringLiteral("DoveMostraImg"), 12, gsImgDove);
        // Any letter other than A, B or S, including the default "D", keeps the right margin.
        QString margine = QStringLiteral("MargDestra");
        if (gsImgDove == QLatin1String("A"))
            margine = QStringLiteral("MargSopra");
        else if (gsImgDove == QLatin1String("B"))
            margine = QStringLiteral("MargSotto");
        else if (gsImgDove == QLatin1String("S"))
            margine = QStringLiteral("MargSin");
        if (f)
            f->ogComlin()->ovLeggiPar(margine, static_cast<qlonglong>(glImgSpazio));
        lib->ImpostaPar(QStringLiteral("NomeColImg"), 12, QStringLiteral("Immagine"));
        lib->ImpostaPar(QStringLiteral("DirImgArt"), 12, gsDirImgArt);
        lib->ImpostaPar(QStringLiteral("ImgRapVertOriz"), 12, gdImgRapVertOriz);
        lib->ImpostaPar(QStringLiteral("ImgDimReali"), 12, gbImgDimReali);
    }
}

QWidget* finestraAttiva()
{
    // Falls back on FunVarie's active window when Qt reports none, such as when focus sits outside
    // Qt widgets.
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = FunVarie::FinestraAttiva();
    return w;
}

} // namespace

QString TipoContoHelp(const QString& psTipo, const QString& psCodice, int piKeyCode)
{
    const QString lettera = letteraConto(psCodice);
    double n = 0;
    // A numeric kind of 0 or more is returned as given. A negative one gives, on F2 (113), "0" for
    // "-4" and otherwise its absolute value ("-2" gives "2"). On other keys it gives the code's
    // own kind.
    if (numerico(psTipo, &n)) {
        if (n >= 0)
            return psTipo;
        if (piKeyCode == 113)
            return psTipo.trimmed() == QLatin1String("-4") ? QStringLiteral("0") : QString::number(-n);
        return lettera.isEmpty() ? QStringLiteral("0") : lettera;
    }
    QString k = psTipo;
    bool x = false;
    // A leading "x" is stripped and remembered. A leading g/c/f then sets the kind and is removed
    // too: "c3" leaves tipo "3" and k "3".
    if (k.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
        x = true;
        k = k.mid(1);
    }
    QString tipo = QStringLiteral("0");
    if (k.isEmpty()) {
        tipo = QStringLiteral("0");
    } else if (!letteraConto(k).isEmpty()) {
        tipo = letteraConto(k);
        k = k.mid(1);
    }
    // On F2 the rest of the text is the result, or "0" when it began with x.
    if (piKeyCode == 113)
        return x ? QStringLiteral("0") : k;
    // For example, "c3" with code "F001" on F3 gives "3", because kind and rest agree. Plain "c"
    // with the same code gives "2", the code's own kind.
    if ((tipo != QLatin1String("0") && tipo.compare(k, Qt::CaseInsensitive) == 0)
        || (x && k.compare(psCodice.left(1), Qt::CaseInsensitive) == 0))
        return tipo;
    return lettera.isEmpty() ? tipo : lettera;
}

QVariant HelpRicerca(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, int piKeyCode,
                     const QVariant& pvFiltro, int* piScelto, const QString& psCampi, int piExtra,
                     const QString& psCondizione)
{
    int scelto = 0;
    // Cleared first, so every early return leaves 0.
    if (piScelto)
        *piScelto = 0;
    // Only negative key codes or F2..F12 (113..123) go on. Any other key returns an invalid
    // QVariant without touching the library.
    if (!(piKeyCode < 0 || (piKeyCode >= 113 && piKeyCode <= 123)))
        return QVariant();
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return QVariant();
    frmAiuto* f = lib->FrmRicerca();
    const bool conto = psTabella.compare(QStringLiteral("Conto"), Qt::CaseInsensitive) == 0;
    const bool articolo = psTabella.compare(QStringLiteral("Articolo"), Qt::CaseInsensitive) == 0;

    // Column list: the caller's, then the user's own for this key.
    QString chiaveCampi = psTabella + QStringLiteral("Campi");
    // The account suffix turns the key into, for example, "ContoCampi3". A suffix of "0" means no
    // suffix, and a failure leaves the key plain.
    if (conto) {
        try {
            const QString filtro = pvFiltro.isValid() ? pvFiltro.toString() : QString();
            QString suffisso = TipoContoHelp(filtro, AiutoControlli::Testo(pgCodice), piKeyCode);
            if (suffisso == QLatin1String("0"))
                suffisso.clear();
            chiaveCampi += suffisso;
        } catch (...) {
        }
        for (const char* k : {"CFHelpRic11", "CFHelpRic12"}) {
            const QString nome = QString::fromLatin1(k);
            lib->ParDecod()->ovLeggiPar(nome, personale(QStringLiteral("Tutti"), nome, QString()));
        }
    }
    QString personali = personale(QStringLiteral("Help"), chiaveCampi, QString());
    // An account look-up with no list for its kind falls back on the plain ContoCampi list.
    if (personali.isEmpty() && conto)
        personali = personale(QStringLiteral("Help"), QStringLiteral("ContoCampi"), QString());
    // A personal list starting ",No," disables the user's columns, leaving only the caller's.
    if (personali.startsWith(QStringLiteral(",No,"), Qt::CaseInsensitive))
        personali.clear();
    const QString campi = psCampi + personali;

    // Pass-through SQL is accepted as a setting but never changes what
    // reaches the database: the library binds every value itself.
    const bool passThrough =
        personale(QStringLiteral("Help"), psTabella + QStringLiteral("SQLPass"), QString())
            .compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    f->ogComlin()->ovLeggiPar(QStringLiteral("ForzaPassThrough"), passThrough);

    const long coloreOk = lib->ParDecod()->olColBackOk;
    lib->ParDecod()->olColBackOk = CostAzienda::glColBackGotFocus;
    // All four margins are zeroed before preparaImmagini may set one. This keeps an earlier
    // article look-up's image margin from carrying over.
    for (const char* m : {"MargSopra", "MargSotto", "MargSin", "MargDestra"})
        f->ogComlin()->ovLeggiPar(QString::fromLatin1(m), 0);

    if (!articolo) {
        mostraImg(lib, f, false);
    } else {
        try {
            preparaImmagini(lib, f);
        } catch (...) {
        }
    }
    try {
        FunVarie::NascondiForm();
    } catch (...) {
    }

    const QVariant esito = lib->ApriRicerca(psTabella, pgCodice, pgDescr, piKeyCode, finestraAttiva(), pvFiltro,
                                            scelto, piExtra, campi, psCondizione);
    lib->ParDecod()->olColBackOk = coloreOk;
    // Images are switched off after every look-up, so the next one starts without them unless it
    // prepares them again.
    mostraImg(lib, f, false);
    if (piScelto)
        *piScelto = scelto;
    return esito;
}

QVariant HelpRicercaValore(const QString& psTabella, const QString& psCampoChiave, QVariant& pvCodice,
                           QString& psTesto, int piKeyCode, const QString& psCampoRit, int piOpz1, int piOpz2,
                           const QString& psTesto2, const QVariant& pvOpz1, const QVariant& pvOpz2,
                           const QString& psCondizione)
{
    // Unlike HelpRicerca, negative key codes are refused here.
    if (piKeyCode < 113 || piKeyCode > 123)
        return QVariant();
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return QVariant();
    const long coloreOk = lib->ParDecod()->olColBackOk;
    lib->ParDecod()->olColBackOk = CostAzienda::glColBackGotFocus;
    try {
        FunVarie::NascondiForm();
    } catch (...) {
    }
    // When the first optional value is missing, so is the second.
    const QVariant opz2 = pvOpz1.isValid() ? pvOpz2 : QVariant();
    // pvCodice and psTesto are passed on by reference, and the library writes the chosen code and
    // field into them.
    const QVariant esito = lib->CercaValore(psTabella, psCampoChiave, pvCodice, psTesto, piKeyCode, psCampoRit,
                                            piOpz1, piOpz2, psTesto2, pvOpz1, opz2, psCondizione);
    lib->ParDecod()->olColBackOk = coloreOk;
    return esito;
}

} // namespace AziendaUtil
