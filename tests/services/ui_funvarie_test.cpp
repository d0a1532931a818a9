// Window utilities: focus movement, date check, numeric comparison, field
// extraction, hourglass, warning sound and its generated tone, screen factor.
#include "services/funvarie.h"

#include "platform/importo.h"
#include "ui_supporto.h"

#include "platform/utilglob_ui.h"
#include "runtime/forms.h"
#include "services/finestra.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

using uitest::AmbienteUi;

// Shares the AmbienteUi setup with nothing added; every test in this file runs inside it.
class Utilita : public AmbienteUi {};

// ------------------------------------------------------------ focus moves

class FinestraCampi : public Finestra {
public:
    // Boxes in creation order, so campi[i] is the box registered under index i, and Qt's default
    // tab order follows the same order.
    QList<QLineEdit*> campi;
    // One (index, key, shift) tuple per txt_KeyUp call, so a test can check that a replayed key
    // reached the right box exactly once.
    QList<std::tuple<int, int, int>> keyUp;
    // Lays the n boxes 40 pixels apart in a window tall enough for all of them and registers each
    // under its position, which is how f.txt finds a box by index later.
    explicit FinestraCampi(int n)
    {
        setGeometry(0, 0, 300, 40 * n + 20);
        for (int i = 0; i < n; ++i) {
            auto* e = new QLineEdit(this);
            e->setGeometry(10, 10 + 40 * i, 100, 20);
            RegistraTxt(i, e);
            campi << e;
        }
    }
    void txt_KeyUp(int i, int k, int s) override { keyUp << std::make_tuple(i, k, s); }
};

// Trace: focus on box 3 moving +1 wraps to 0; with box 1 disabled, +1 from 0 lands on 2; the
// two-argument call goes back past 1 to 0; -1 from 0 wraps to 3; +2 from 3 counts 0, then skips 1
// and stops on 2.
TEST_F(Utilita, SpostaFocusWrapsSkipsAndNeverLoops)
{
    FinestraCampi f(4);
    f.show();
    // QApplication::focusWidget reports only the active window's focus, so without activation
    // every comparison below would see null.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    f.campi[3]->setFocus();
    EXPECT_TRUE(FunVarie::SpostaFocus(1));
    EXPECT_EQ(QApplication::focusWidget(), f.campi[0]); // from the last to the first
    f.campi[1]->setEnabled(false);
    EXPECT_TRUE(FunVarie::SpostaFocus(1));
    EXPECT_EQ(QApplication::focusWidget(), f.campi[2]); // the disabled one is skipped
    EXPECT_TRUE(FunVarie::SpostaFocus(1, 1));            // backward, skipping again
    EXPECT_EQ(QApplication::focusWidget(), f.campi[0]);
    EXPECT_TRUE(FunVarie::SpostaFocus(-1));
    EXPECT_EQ(QApplication::focusWidget(), f.campi[3]);
    EXPECT_TRUE(FunVarie::SpostaFocus(2));
    EXPECT_EQ(QApplication::focusWidget(), f.campi[2]);

    // Nothing else can take the focus: False, at once.
    for (int i : {0, 1, 3})
        f.campi[i]->setEnabled(false);
    // Only box 2 is still enabled and it already has the focus, so the call returns false and the
    // focus stays where it is.
    EXPECT_FALSE(FunVarie::SpostaFocus(1));
    EXPECT_EQ(QApplication::focusWidget(), f.campi[2]);
    f.campi[2]->setEnabled(false);
    // With every box disabled and the window passed explicitly, the search still ends and reports
    // false.
    EXPECT_FALSE(FunVarie::SpostaFocus(1, std::nullopt, &f));
}

TEST_F(Utilita, SpostaFocusOnAWindowWithoutTabStops)
{
    QWidget w;
    auto* p = new QPushButton(QStringLiteral("x"), &w);
    // NoFocus takes the only control out of the tab chain, so the window has no tab stop at all.
    p->setFocusPolicy(Qt::NoFocus);
    w.show();
    EXPECT_FALSE(FunVarie::SpostaFocus(1, std::nullopt, &w));
}

TEST_F(Utilita, OrdinaTabAndRieseguiKeyUp)
{
    FinestraCampi f(4);
    // The list's boxes in tab order from the last to the first.
    const QList<int> indici{2, 0, 3};
    // Starts below any tab index; each pass then raises the limit to the tab index of the box just
    // chosen, so the next call picks the next one down.
    int limite = -1;
    QList<int> ordine;
    for (int i = 0; i < indici.size(); ++i) {
        // The result is a position inside indici, not a box index; the box itself is
        // indici.at(pos).
        const int pos = AziendaUtil::OrdinaTab(limite, &f, indici);
        ordine << indici.at(pos);
        limite = FunVarie::IndiceTab(f.txt.value(indici.at(pos)));
    }
    // The boxes were registered in creation order, so walking the tab order from the last one
    // gives 3, 2, 0.
    EXPECT_EQ(ordine, (QList<int>{3, 2, 0}));

    f.show();
    // Puts the focus on box 2 and replays key 113 through txt_KeyUp with shift 0, exactly once.
    FunVarie::RieseguiKeyUp(&f, 2, 113);
    EXPECT_EQ(f.focusWidget(), f.campi[2]);
    ASSERT_EQ(f.keyUp.size(), 1);
    EXPECT_EQ(f.keyUp.first(), std::make_tuple(2, 113, 0));
}

// ------------------------------------------------------------------ dates

TEST_F(Utilita, ControllaDataRefusesDatesBeforeTheLowestOne)
{
    // The global lower bound that ControllaData reads; the next test changes it and then puts this
    // value back.
    publicquelbo::gsDataMinima = QStringLiteral("01/01/1900");
    struct Caso {
        const char* testo;
        int codice;
        bool errore;
        const char* messaggio;
    };
    // The bound itself passes, the day before fails with a code, the error colour and a message,
    // and an empty box counts as no date rather than as an error.
    for (const Caso c : {Caso{"01/01/1900", 0, false, ""}, Caso{"31/12/1899", -657434, true, "Data troppo piccola"},
                         Caso{"15/03/2026", 0, false, ""}, Caso{"", 0, false, ""}}) {
        QLineEdit box;
        box.setText(QString::fromLatin1(c.testo));
        QString messaggio;
        // With the last argument false the message goes into messaggio instead of a dialog.
        const int codice = FunVarie::ControllaData(&box, -2, 1, std::nullopt, &messaggio, false);
        EXPECT_EQ(codice, c.codice) << c.testo;
        EXPECT_EQ(UtilGlob::InErrore(&box), c.errore) << c.testo;
        EXPECT_EQ(messaggio, QString::fromLatin1(c.messaggio)) << c.testo;
    }
    // Not a date at all: the utility's invalid code and the error colour.
    QLineEdit box;
    box.setText(QStringLiteral("32/13/2026"));
    const int codice = FunVarie::ControllaData(&box, -2, 1, std::nullopt, nullptr, false);
    // The test accepts either of the utility's two invalid codes for this text.
    EXPECT_TRUE(codice == UtilGlob::DataNonValida || codice == UtilGlob::DataFuoriLimiti);
    EXPECT_TRUE(UtilGlob::InErrore(&box));
}

TEST_F(Utilita, ControllaDataShowsItsMessageWhenAsked)
{
    publicquelbo::gsDataMinima = QStringLiteral("01/01/2000");
    QLineEdit box;
    box.setText(QStringLiteral("31/12/1999"));
    QString mostrato;
    // A zero-delay timer fires once the message box's modal loop is running; it reads the text and
    // accepts the box so that ControllaData can return.
    QTimer::singleShot(0, [&mostrato] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            mostrato = m->text();
            m->accept();
        }
    });
    EXPECT_EQ(FunVarie::ControllaData(&box, -2, 1, std::nullopt, nullptr, true), -657434);
    EXPECT_EQ(mostrato, QStringLiteral("Data troppo piccola"));
    // Restores the shared global to the value the other tests expect.
    publicquelbo::gsDataMinima = QStringLiteral("01/01/1900");
}

// --------------------------------------------------------- values, texts

TEST_F(Utilita, ConfrontaValoriAtAPrecision)
{
    struct Caso {
        QVariant a, b;
        int esponente, atteso;
    };
    // Traces: 0.1 + 0.2 equals 0.3 at 10^-8; 2.000000001 equals 2 while 2.00000002 is greater;
    // 1.004 equals 1.0 at 10^-2; at 10^0, -3 equals -2.5 but is less than -2.4, which agrees with
    // both sides being rounded to the precision, halves away from zero.
    const QList<Caso> casi{
        {0.1 + 0.2, 0.3, -8, 0},         {QString(), QVariant(), -8, 0},  {5, QVariant(), -8, 1},
        {1, 2, -8, -1},                  {2.000000001, 2, -8, 0},         {2.00000002, 2, -8, 1},
        {QStringLiteral("1,5"), 1.5, -8, 0}, {1.004, 1.0, -2, 0},         {-3, -2.5, 0, 0},
        {-3, -2.4, 0, -1},
        // An amount or a date against Null is a value, not an empty text.
        {QVariant::fromValue(Importo::daIntero(5)), QVariant(), -8, 1},
        {QVariant::fromValue(Importo()), QVariant(), -8, 1},
        {QDate(2024, 5, 1), QVariant(), -8, 1},
        {QVariant::fromValue(Importo::daGrezzo(12345)), 1.2345, -8, 0},
    };
    // Besides the numbers, a Null equals an empty string, any value exceeds Null, the text 1,5
    // reads with a decimal comma, and the raw amount 12345 equals 1.2345.
    for (const Caso& c : casi)
        EXPECT_EQ(FunVarie::ConfrontaValori(c.a, c.b, c.esponente), c.atteso) << c.a.toString().toStdString();
}

TEST_F(Utilita, EstraiCampoCountsFromZero)
{
    struct Caso {
        const char* testo;
        const char* sep;
        int n;
        const char* atteso;
    };
    // Fields count from zero; an index past the last field and an empty field between two
    // separators both give an empty string; ' x ' also matches ' X ', so field 2 of the fourth
    // text is tre.
    for (const Caso c : {Caso{"a;b;c", ";", 3, ""}, Caso{"abc", ";", 0, "abc"}, Caso{"a;b;c", ";", 1, "b"},
                         Caso{"uno X due x tre", " x ", 2, "tre"}, Caso{"a;;c", ";", 1, ""},
                         Caso{"a;b;c;d", ";", 3, "d"}}) {
        EXPECT_EQ(FunVarie::EstraiCampo(QString::fromLatin1(c.testo), QString::fromLatin1(c.sep), c.n),
                  QString::fromLatin1(c.atteso))
            << c.testo;
    }
    // The list of INI section names is split at the zero character.
    const QString sezioni = QStringLiteral("Base") + QChar(0) + QStringLiteral("Ordini") + QChar(0);
    // Field 1 is the second section name.
    EXPECT_EQ(FunVarie::EstraiCampo(sezioni, QString(QChar(0)), 1), QStringLiteral("Ordini"));
    // The trailing zero leaves an empty field at index 2.
    EXPECT_EQ(FunVarie::EstraiCampo(sezioni, QString(QChar(0)), 2), QString());
}

TEST_F(Utilita, ValueListsBehindACombo)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Ordine"), QStringLiteral("Preventivo")});
    const QStringList valori{QStringLiteral("O"), QStringLiteral("P")};
    combo.setCurrentIndex(1);
    // Returns the entry of valori at the combo's current row: row 1 gives P.
    EXPECT_EQ(FunVarie::ValoreDaLista(&combo, valori), QStringLiteral("P"));
    // o finds O, so this lookup ignores case; the call selects that row and returns its position.
    EXPECT_EQ(FunVarie::PosizionaLista(&combo, QStringLiteral("o"), valori, true), 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    // An unknown value returns -1 and leaves the current row alone...
    EXPECT_EQ(FunVarie::PosizionaLista(&combo, QStringLiteral("X"), valori, true), -1);
    EXPECT_EQ(combo.currentIndex(), 0);
    // ...unless the fifth argument is true, which also clears the selection, after which
    // ValoreDaLista returns an empty string.
    EXPECT_EQ(FunVarie::PosizionaLista(&combo, QStringLiteral("X"), valori, true, true), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(FunVarie::ValoreDaLista(&combo, valori), QString());
}

// ----------------------------------------------------------------- cursor

TEST_F(Utilita, TheHourglassRestoresThePointerShownBeforeIt)
{
    // Starts with no override cursor, so every count below is exact.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    FunVarie::Clessidra(true);
    // A second true call does not stack: the single false call below removes the hourglass
    // entirely.
    FunVarie::Clessidra(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    FunVarie::Clessidra(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    FunVarie::Clessidra(false); // nothing more to restore
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A cursor set before the hourglass must come back after it, not be removed along with it.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    FunVarie::Clessidra(true);
    FunVarie::Clessidra(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Pops the test's own cross cursor so later tests start with no override.
    QApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------ sound

quint32 u32(const QByteArray& b, int pos)
{
    // Reads a little-endian 32-bit field at a byte offset, the way the RIFF header stores its
    // numbers.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + pos);
}
quint16 u16(const QByteArray& b, int pos)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + pos);
}

TEST_F(Utilita, CreaWavTonoWritesACanonicalPcmImage)
{
    // 200 ms at 11025 one-byte samples per second is 2205 data bytes; with the 44-byte header that
    // makes 2249, and the RIFF size counts everything after its first 8 bytes: 2241.
    const QByteArray wav = FunVarie::CreaWavTono(880.0f, 200);
    ASSERT_EQ(wav.size(), 2249);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32(wav, 4), 2241u);
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(wav, 16), 16u);
    // PCM format 1, one channel, rate and byte rate both 11025, block align 1 and 8 bits per
    // sample.
    EXPECT_EQ(u16(wav, 20), 1u);
    EXPECT_EQ(u16(wav, 22), 1u);
    EXPECT_EQ(u32(wav, 24), 11025u);
    EXPECT_EQ(u32(wav, 28), 11025u);
    EXPECT_EQ(u16(wav, 32), 1u);
    EXPECT_EQ(u16(wav, 34), 8u);
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(wav, 40), 2205u);
    EXPECT_EQ(static_cast<quint8>(wav.at(44)), 128u); // sin 0: silence
}

TEST_F(Utilita, CreaWavTonoSamplesAndLength)
{
    // A quarter of the sampling rate: the sine goes 0, 1, 0, -1; its top
    // (256) is kept in the byte as 255.
    const QByteArray wav = FunVarie::CreaWavTono(2756.25f, 1);
    ASSERT_EQ(u32(wav, 40), 11u);
    // Sample 3 is sine -1 and maps to 0; samples 5 and 7 repeat the period.
    const QList<std::pair<int, int>> attesi{{0, 128}, {1, 255}, {3, 0}, {5, 255}, {7, 0}};
    for (const auto& [i, valore] : attesi)
        EXPECT_EQ(static_cast<quint8>(wav.at(44 + i)), valore) << i;
    // Sample counts: halves to even.
    struct Caso {
        long durata;
        quint32 campioni;
    };
    // At 11025 per second, 20 ms is 220.5 samples and rounds to the even 220, 60 ms is 661.5 and
    // rounds to 662, 1000 ms is exactly 11025, and zero or negative durations give no samples.
    for (const Caso c : {Caso{20, 220}, Caso{60, 662}, Caso{0, 0}, Caso{1000, 11025}, Caso{-5, 0}}) {
        const QByteArray w = FunVarie::CreaWavTono(440.0f, c.durata);
        EXPECT_EQ(u32(w, 40), c.campioni) << c.durata;
        // The image is the 44-byte header plus one byte per sample.
        EXPECT_EQ(w.size(), static_cast<qsizetype>(44 + c.campioni)) << c.durata;
    }
}

TEST_F(Utilita, SuonaAvvisoFollowsTheSetting)
{
    // A real file in a temporary folder gives the File case a path that exists; manca.wav in the
    // same folder does not exist.
    QTemporaryDir cartella;
    const QString wav = cartella.filePath(QStringLiteral("avviso.wav"));
    {
        // Scoped so that the file is closed and written out before SuonaAvviso looks at the path.
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FunVarie::CreaWavTono(440, 10));
    }
    QList<FunVarie::Suono> suonati;
    // Replaces playback with a recorder, so each case can inspect what would have been played
    // without any sound.
    FunVarie::gfRiproduciSuono = [&suonati](const FunVarie::Suono& s) { suonati << s; };
    using T = FunVarie::Suono::Tipo;
    struct Caso {
        QString impostazione;
        int quanti;
        T tipo;
        double frequenza;
        long durata;
    };
    // The setting picks the sound: empty gives the system sound; frequency;ms gives a beep, with
    // 20 ms when the duration is missing or not a number; a negative or zero frequency gives a
    // generated tone; an existing path gives the file; a missing path plays nothing.
    const QList<Caso> casi{
        {QString(), 1, T::Sistema, 0, 0},
        {QStringLiteral("880;200"), 1, T::Bip, 880, 200},
        {QStringLiteral("880"), 1, T::Bip, 880, 20},
        {QStringLiteral("880;abc"), 1, T::Bip, 880, 20},
        {QStringLiteral("-880;150"), 1, T::Tono, -880, 150},
        {QStringLiteral("0;50"), 1, T::Tono, 0, 50},
        {wav, 1, T::File, 0, 0},
        {cartella.filePath(QStringLiteral("manca.wav")), 0, T::Sistema, 0, 0},
    };
    for (const Caso& c : casi) {
        suonati.clear();
        publicquelbo::gsBeepCome = c.impostazione;
        FunVarie::SuonaAvviso();
        ASSERT_EQ(suonati.size(), c.quanti) << c.impostazione.toStdString();
        if (c.quanti == 0)
            continue;
        const FunVarie::Suono& s = suonati.first();
        EXPECT_EQ(s.tipo, c.tipo) << c.impostazione.toStdString();
        if (c.tipo == T::Bip) {
            EXPECT_DOUBLE_EQ(s.frequenza, c.frequenza);
            EXPECT_EQ(s.durataMs, c.durata);
        }
        if (c.tipo == T::Tono) {
            // A tone carries exactly the bytes CreaWavTono makes for the same frequency and
            // duration.
            EXPECT_EQ(s.wav, FunVarie::CreaWavTono(static_cast<float>(c.frequenza), c.durata));
        }
        if (c.tipo == T::File) {
            EXPECT_EQ(s.file, wav);
        }
    }
    // Both are shared globals, cleared so no later test inherits the setting or plays through this
    // recorder.
    publicquelbo::gsBeepCome.clear();
    FunVarie::gfRiproduciSuono = nullptr;
}

// ----------------------------------------------------------------- screen

TEST_F(Utilita, FattoreRisoluzioneFromTheScreenSize)
{
    struct Caso {
        int l, a;
        double fattore;
    };
    // The expected factors match the smaller of width/800 and height/600: 1920x1080 gives 2.4 and
    // 1.8, hence 1.8; 1366x768 gives 1.28 by its height; a 0x0 screen falls back to 1.
    for (const Caso c : {Caso{800, 600, 1}, Caso{1024, 768, 1.28}, Caso{1280, 1024, 1.6}, Caso{1920, 1080, 1.8},
                         Caso{640, 480, 0.8}, Caso{1366, 768, 1.28}, Caso{0, 0, 1}}) {
        Windll::ImpostaMetriche(uitest::Schermo(c.l, c.a));
        // Starting at -1 shows that both outputs are overwritten with the screen's width and
        // height.
        int l = -1, a = -1;
        EXPECT_DOUBLE_EQ(FunVarie::FattoreRisoluzione(l, a), c.fattore) << c.l << "x" << c.a;
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(a, c.a);
    }
}

// ----------------------------------------------------------- loaded windows

TEST_F(Utilita, NascondiFormHidesTheWindowsThatAskForIt)
{
    FinestraCampi prima(1), seconda(1);
    prima.setObjectName(QStringLiteral("frmOrvTest"));
    seconda.setObjectName(QStringLiteral("frmOrvDett"));
    prima.setAttribute(Qt::WA_DeleteOnClose, false);
    Forms::Registra(&prima);
    Forms::Registra(&seconda);
    // Cleared again after Registra, since a close would otherwise delete windows that live on the
    // stack.
    prima.setAttribute(Qt::WA_DeleteOnClose, false);
    seconda.setAttribute(Qt::WA_DeleteOnClose, false);
    prima.show();
    seconda.show();
    // Only prima has oiNoHelp 1; NascondiForm hides it and leaves 2 in the field, while seconda
    // stays visible.
    prima.oiNoHelp = 1;
    FunVarie::NascondiForm();
    EXPECT_FALSE(prima.isVisible());
    EXPECT_EQ(prima.oiNoHelp, 2);
    EXPECT_TRUE(seconda.isVisible());
    // Name lookups ignore case: both the upper-case and the lower-case spelling find frmOrvDett.
    EXPECT_TRUE(FunVarie::FormCaricata(QStringLiteral("FRMORVDETT")));
    EXPECT_GE(FunVarie::IndiceForm(QStringLiteral("frmorvdett")), 0);
}

} // namespace
