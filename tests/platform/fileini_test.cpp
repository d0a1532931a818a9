/*
 * Tests FileIni, which reads INI text with case-insensitive sections and keys, and edits files on
 * disk by changing only the lines concerned. The fixture writes raw bytes into a temporary
 * directory and reads them back, so each expectation compares the exact file content. The cases
 * cover lookups with defaults, in-place edits and deletions, detecting and keeping Windows-1252,
 * UTF-8 and UTF-8 with BOM, refusing text that would change the file's structure, reporting a
 * failed write, and concurrent writers that must not lose each other's keys.
 */
#include "platform/fileini.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Turns UTF-8 literals such as "§" or "漢" into QString, so they reach FileIni as the intended
// characters.
QString S(const char* t) { return QString::fromUtf8(t); }

class FileIniTest : public ::testing::Test {
protected:
    // If the temporary directory cannot be created, every path built from it is unusable, so the
    // test stops here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
    // returned; tests that need several files pass distinct names.
    QString scrivi(const QByteArray& dati, const char* nome = "prova.ini")
    {
        const QString p = m_dir.filePath(S(nome));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return p;
    }
    static QByteArray leggi(const QString& p)
    {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

// Every line matters to the cases below: CR LF ends, a key before any section, a value with spaces
// around it, a quoted path, an empty value, a value containing '=', a repeated key, a '#' line,
// and a second section differing only in case.
const QByteArray kEsempio = "; INI della ditta\r\n"
                            "Orfana=fuori sezione\r\n"
                            "[Parametri Generali]\r\n"
                            "NumIni = 2 \r\n"
                            "; il percorso tra virgolette\r\n"
                            "OrdIniDBase=\"C:\\Dati ditta\\db.ini\"\r\n"
                            "Vuota=\r\n"
                            "Uguale=a=b\r\n"
                            "\r\n"
                            "[Ordini]\r\n"
                            "QtaDef=1\r\n"
                            "QtaDef=2\r\n"
                            "#commento=1\r\n"
                            "\r\n"
                            "[parametri generali]\r\n"
                            "Doppia=seconda sezione\r\n";

} // namespace

TEST_F(FileIniTest, ReadsCaseInsensitivelyWithDefaults)
{
    FileIni ini;
    ini.caricaDati(kEsempio);
    struct Caso { const char* sez; const char* chiave; bool trovata; const char* valore; };
    const Caso casi[] = {
        {"Parametri Generali", "NumIni", true, "2"},
        {"PARAMETRI GENERALI", "numini", true, "2"},
        {" Parametri Generali ", " NumIni ", true, "2"},
        {"Parametri Generali", "OrdIniDBase", true, "C:\\Dati ditta\\db.ini"},
        {"Parametri Generali", "Vuota", true, ""},
        {"Parametri Generali", "Uguale", true, "a=b"},
        {"Ordini", "QtaDef", true, "1"},                // first occurrence wins
        {"Ordini", "#commento", false, ""},             // comments are not keys
        {"Parametri Generali", "Doppia", false, ""},    // only the first section counts
        {"Parametri Generali", "Orfana", false, ""},
        {"Ordini", "NumIni", false, ""},
        {"Manca", "NumIni", false, ""},
    };
    for (const auto& c : casi) {
        const auto v = ini.valore(S(c.sez), S(c.chiave));
        EXPECT_EQ(v.has_value(), c.trovata) << c.sez << "/" << c.chiave;
        if (v) {
            EXPECT_EQ(*v, S(c.valore)) << c.sez << "/" << c.chiave;
        }
        EXPECT_EQ(ini.leggi(S(c.sez), S(c.chiave), S("def")), c.trovata ? S(c.valore) : S("def"));
    }
    // "NumIni = 2 " is trimmed to 2; the empty Vuota falls back to 7 and the missing key to -1.
    EXPECT_EQ(ini.leggiIntero(S("Parametri Generali"), S("NumIni"), 0), 2);
    EXPECT_EQ(ini.leggiIntero(S("Parametri Generali"), S("Vuota"), 7), 7);
    EXPECT_EQ(ini.leggiIntero(S("Parametri Generali"), S("Manca"), -1), -1);
    // The section that appears twice, with different case, is listed once under its first
    // spelling; chiavi lists QtaDef once and leaves out the '#' line.
    EXPECT_EQ(ini.sezioni(), QStringList({S("Parametri Generali"), S("Ordini")}));
    EXPECT_EQ(ini.chiavi(S("ordini")), QStringList({S("QtaDef")}));
}

TEST_F(FileIniTest, WritingKeepsEveryOtherLine)
{
    // Each case writes one key into a fresh copy of kEsempio and gives the whole expected file,
    // built by replacing a single line.
    struct Caso { const char* sez; const char* chiave; const char* valore; QByteArray atteso; };
    const Caso casi[] = {
        // an existing key: only its value changes, its spelling stays
        {"parametri generali", "NUMINI", "5",
         QByteArray(kEsempio).replace("NumIni = 2 \r\n", "NumIni =5\r\n")},
        // a new key: after the last line of its section, before the blank line
        {"Parametri Generali", "VisParam", "TUTTO",
         QByteArray(kEsempio).replace("Uguale=a=b\r\n", "Uguale=a=b\r\nVisParam=TUTTO\r\n")},
        // a new section: at the end, after a blank line
        {"Lista File Ini", "OrdIniDBase1", "/srv/db1.ini",
         kEsempio + "\r\n[Lista File Ini]\r\nOrdIniDBase1=/srv/db1.ini\r\n"},
    };
    for (const auto& c : casi) {
        // prova.ini is rewritten on each pass, so the cases do not build on one another.
        const QString p = scrivi(kEsempio);
        ASSERT_TRUE(FileIni::scriviChiave(p, S(c.sez), S(c.chiave), S(c.valore))) << c.chiave;
        EXPECT_EQ(leggi(p), c.atteso) << c.chiave;
        EXPECT_EQ(FileIni::leggiChiave(p, S(c.sez), S(c.chiave)), S(c.valore));
    }
}

TEST_F(FileIniTest, DeletesKeysAndSections)
{
    const QString p = scrivi(kEsempio);
    ASSERT_TRUE(FileIni::cancellaChiave(p, S("ORDINI"), S("qtadef")));
    // Both QtaDef lines go, since the section and the key match without regard to case.
    EXPECT_EQ(leggi(p), QByteArray(kEsempio).replace("QtaDef=1\r\nQtaDef=2\r\n", ""));

    ASSERT_TRUE(FileIni::cancellaSezione(p, S("Parametri generali")));
    // Both sections spelled Parametri Generali are removed with their lines, including the blank
    // line that ended the first one; the blank line before [parametri generali] belonged to
    // [Ordini] and stays.
    const QByteArray atteso = "; INI della ditta\r\n"
                              "Orfana=fuori sezione\r\n"
                              "[Ordini]\r\n"
                              "#commento=1\r\n"
                              "\r\n";
    EXPECT_EQ(leggi(p), atteso);

    // deleting what is not there changes nothing and is not a failure
    EXPECT_TRUE(FileIni::cancellaChiave(p, S("Ordini"), S("Manca")));
    EXPECT_TRUE(FileIni::cancellaSezione(p, S("Manca")));
    EXPECT_EQ(leggi(p), atteso);
    FileIni ini(p);
    // Unlike the static helpers above, the instance methods return false when there is nothing to
    // remove.
    EXPECT_FALSE(ini.cancellaChiave(S("Ordini"), S("Manca")));
    EXPECT_FALSE(ini.cancellaSezione(S("Manca")));
}

TEST_F(FileIniTest, BothEncodingsReadAndKeptOnWrite)
{
    // "§" and "ç" in Windows-1252 are single bytes A7 and E7; in UTF-8 C2 A7 and C3 A7.
    struct Caso { const char* nome; QByteArray dati; FileIni::Codifica codifica; QByteArray valoreScritto; };
    const Caso casi[] = {
        {"w1252.ini", QByteArray("[Pers\xE7]\r\nChiave\xA7=Perch\xE9\r\n"), FileIni::Codifica::Windows1252,
         QByteArray("nuovo\xA7\x80")},
        {"utf8.ini", QByteArray("[Pers\xC3\xA7]\nChiave\xC2\xA7=Perch\xC3\xA9\n"), FileIni::Codifica::Utf8,
         QByteArray("nuovo\xC2\xA7\xE2\x82\xAC")},
        {"bom.ini", QByteArray("\xEF\xBB\xBF[Pers\xC3\xA7]\r\nChiave\xC2\xA7=Perch\xC3\xA9\r\n"),
         FileIni::Codifica::Utf8Bom, QByteArray("nuovo\xC2\xA7\xE2\x82\xAC")},
    };
    for (const auto& c : casi) {
        const QString p = scrivi(c.dati, c.nome);
        FileIni ini(p);
        EXPECT_EQ(ini.codifica(), c.codifica) << c.nome;
        // "PERSÇ" must match "Persç", so the case-insensitive match also covers accented letters.
        EXPECT_EQ(ini.leggi(S("PERSÇ"), S("chiave§")), S("Perché")) << c.nome;

        ASSERT_TRUE(FileIni::scriviChiave(p, S("Persç"), S("Altra§"), S("nuovo§€")));
        const QByteArray dopo = leggi(p);
        // The new key is added without re-encoding the existing bytes; for bom.ini this also means
        // the BOM stays in place.
        EXPECT_TRUE(dopo.startsWith(c.dati)) << c.nome;               // old bytes untouched
        EXPECT_TRUE(dopo.contains(c.valoreScritto)) << c.nome;        // new text in the file's encoding
        EXPECT_EQ(FileIni(p).codifica(), c.codifica) << c.nome;
        EXPECT_EQ(FileIni::leggiChiave(p, S("Persç"), S("Altra§")), S("nuovo§€")) << c.nome;
    }
}

TEST_F(FileIniTest, CharacterOutsideWindows1252IsNotLost)
{
    const QString p = scrivi(QByteArray("[Sez\xA7]\r\nK=\xE7\r\n"));
    // This text cannot be written in Windows-1252, so the file becomes UTF-8, and the old value K
    // must still read as ç after the conversion.
    ASSERT_TRUE(FileIni::scriviChiave(p, S("Sez§"), S("Nome"), S("Łódź 漢")));
    FileIni ini(p);
    EXPECT_EQ(ini.codifica(), FileIni::Codifica::Utf8);
    EXPECT_EQ(ini.leggi(S("Sez§"), S("K")), S("ç"));
    EXPECT_EQ(ini.leggi(S("Sez§"), S("Nome")), S("Łódź 漢"));
}

TEST_F(FileIniTest, NewFilesAndLineEnds)
{
    // a new ASCII-safe file is written for the suite's ANSI programs, CR LF
    const QString nuovo = m_dir.filePath(S("nuovo.ini"));
    ASSERT_TRUE(FileIni::scriviChiave(nuovo, S("Setup"), S("Chiave§"), S("v")));
    // A new file gets no BOM, and § is written as the single byte shown.
    EXPECT_EQ(leggi(nuovo), QByteArray("[Setup]\r\nChiave\xA7=v\r\n"));

    // a file with LF ends and no final line end keeps both
    const QString lf = scrivi("[A]\nx=1", "lf.ini");
    ASSERT_TRUE(FileIni::scriviChiave(lf, S("A"), S("x"), S("2")));
    EXPECT_EQ(leggi(lf), QByteArray("[A]\nx=2"));
    ASSERT_TRUE(FileIni::scriviChiave(lf, S("A"), S("y"), S("3")));
    // The appended key also gives the previous last line its LF, and the file now ends with a line
    // end.
    EXPECT_EQ(leggi(lf), QByteArray("[A]\nx=2\ny=3\n"));
}

TEST_F(FileIniTest, RefusesTextsThatWouldChangeTheFileStructure)
{
    const QString p = scrivi(kEsempio);
    struct Caso { const char* sez; const char* chiave; const char* valore; };
    // Each case would add lines, turn a key into a comment or a section header, split a key at
    // '=', or name an empty section or key; each must be refused with a message and must leave the
    // file byte-for-byte unchanged.
    const Caso casi[] = {
        {"Ordini", "QtaDef", "1\r\n[Altra]\r\nChiave=iniettata"},
        {"Ordini", "QtaDef", "a\nb"},
        {"Ordini", "Qta=Def", "1"},
        {"Ordini", ";QtaDef", "1"},
        {"Ordini", "[QtaDef", "1"},
        {"Ord]ini", "QtaDef", "1"},
        {"", "QtaDef", "1"},
        {"Ordini", "", "1"},
    };
    for (const auto& c : casi) {
        QString errore;
        EXPECT_FALSE(FileIni::scriviChiave(p, S(c.sez), S(c.chiave), S(c.valore), &errore)) << c.valore;
        EXPECT_FALSE(errore.isEmpty());
        EXPECT_EQ(leggi(p), kEsempio) << c.valore;
    }
}

TEST_F(FileIniTest, FailedWriteLeavesTheFileAndSaysWhy)
{
    // The missing folders are not created: the write fails, the message explains why, and no file
    // appears.
    const QString p = m_dir.filePath(S("cartella/mancante/x.ini"));
    QString errore;
    EXPECT_FALSE(FileIni::scriviChiave(p, S("A"), S("b"), S("c"), &errore));
    EXPECT_TRUE(errore.contains(S("Impossibile scrivere il file INI"))) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(p));
}

TEST_F(FileIniTest, WritersOfTheSameFileKeepEachOthersKeys)
{
    // Two programs load the file, each changes its own keys, then both save:
    // the later save must not put back the stale copy it loaded.
    const QString p = scrivi(kEsempio);
    // Both objects load the file before either one saves.
    FileIni primo(p);
    FileIni secondo(p);
    ASSERT_TRUE(primo.scrivi(S("Ordini"), S("DaPrimo"), S("1")));
    ASSERT_TRUE(primo.cancellaChiave(S("Parametri Generali"), S("Vuota")));
    ASSERT_TRUE(primo.salva());
    ASSERT_TRUE(secondo.scrivi(S("Ordini"), S("DaSecondo"), S("2")));
    ASSERT_TRUE(secondo.scrivi(S("Nuova"), S("Chiave"), S("§ç")));
    // This save must apply only secondo's own edits to the file as it is now; writing back its
    // loaded copy would bring back Vuota and drop DaPrimo.
    ASSERT_TRUE(secondo.salva());

    FileIni finale(p);
    EXPECT_EQ(finale.leggi(S("Ordini"), S("DaPrimo")), S("1"));
    EXPECT_EQ(finale.leggi(S("Ordini"), S("DaSecondo")), S("2"));
    EXPECT_EQ(finale.leggi(S("Nuova"), S("Chiave")), S("§ç"));
    EXPECT_FALSE(finale.esisteChiave(S("Parametri Generali"), S("Vuota")));
    EXPECT_EQ(finale.leggi(S("Parametri Generali"), S("NumIni")), S("2"));
    // No file named p plus .lock may be left behind once the saves are done.
    EXPECT_FALSE(QFile::exists(p + S(".lock")));

    // Same race through the one-shot helpers, from two threads at once.
    std::vector<std::thread> scrittori;
    // Two threads write 15 distinct keys each, T0K0 to T1K14; finding all 30, plus DaSecondo from
    // before, shows that no concurrent write was lost.
    for (int t = 0; t < 2; ++t)
        scrittori.emplace_back([p, t] {
            for (int i = 0; i < 15; ++i)
                FileIni::scriviChiave(p, S("Gara"), QStringLiteral("T%1K%2").arg(t).arg(i), QString::number(i));
        });
    for (auto& s : scrittori)
        s.join();
    FileIni dopo(p);
    EXPECT_EQ(dopo.chiavi(S("Gara")).size(), 30);
    EXPECT_EQ(dopo.leggi(S("Ordini"), S("DaSecondo")), S("2"));
}
