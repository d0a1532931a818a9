/*
 * Reads an INI file into a vector of lines, answers lookups by scanning those lines, and edits
 * them in place, so lines that are not touched come back byte for byte. Loading through carica or
 * caricaDati detects the encoding, the line end and whether the last line ended with a break;
 * dati() rebuilds the bytes from those. Each scrivi and cancella* call edits m_righe and also
 * appends to m_modifiche. salvaCome replays that list, in the order the calls were made, on a
 * fresh load of the same path taken under a lock file.
 */
#include "platform/fileini.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Characters of Windows-1252 bytes 0x80..0x9F; 0 where the code page has none
// (those five bytes are taken as the C1 control of the same value).
constexpr std::array<char16_t, 32> kAlti1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes the whole buffer only to learn whether the decoder met an invalid sequence; the decoded
// text itself is not used.
bool utf8Valido(const QByteArray& dati)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = dec.decode(dati);
    return !dec.hasError();
}

// Example: the raw value '  "C:\Dati"  ' becomes C:\Dati. A lone quote, or a mismatched pair such
// as "abc', is kept, because both ends must be the same quote character and the text must be at
// least two long.
QString pulisciValore(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2) {
        const QChar a = v.front();
        if ((a == u'"' || a == u'\'') && v.back() == a)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

// A comment is recognised after leading blanks too, so an indented ';x=1' is never read as a key.
bool commento(const QString& riga)
{
    const QString t = riga.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// The section name of a header line "[Nome]", or nullopt.
std::optional<QString> nomeSezione(const QString& riga)
{
    const QString t = riga.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    // Only the first ']' closes the name and anything after it is ignored, so '[Rete] ; note'
    // gives 'Rete'. '[Rete' without a ']' is not a header, and '[]' gives an empty name.
    const qsizetype fine = t.indexOf(u']');
    if (fine < 0)
        return std::nullopt;
    return t.mid(1, fine - 1).trimmed();
}

// The key of a line "chiave=valore" and its value, or nullopt.
std::optional<std::pair<QString, QString>> chiaveValore(const QString& riga)
{
    // Comments and headers are excluded first, so a header such as '[a=b]' is never taken as the
    // key '[a'.
    if (commento(riga) || nomeSezione(riga))
        return std::nullopt;
    // The first '=' splits the line: 'Voce = a=b' gives the key 'Voce' and the raw value ' a=b'.
    // The value is left untrimmed here; pulisciValore trims it on reading.
    const qsizetype uguale = riga.indexOf(u'=');
    if (uguale < 0)
        return std::nullopt;
    const QString chiave = riga.left(uguale).trimmed();
    if (chiave.isEmpty())
        return std::nullopt;
    return std::make_pair(chiave, riga.mid(uguale + 1));
}

// scrivi refuses these characters because each would split one stored line into several on the
// next load.
bool haACapoONul(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

} // namespace

// Bytes 0x80..0x9F go through kAlti1252 when it has a character for them. Every other byte, and
// the five without one, becomes the code point of the same value, so every byte sequence decodes
// and aWindows1252 maps the result back to the same bytes.
QString FileIni::daWindows1252(const QByteArray& dati)
{
    QString s;
    s.reserve(dati.size());
    for (const char c : dati) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kAlti1252[b - 0x80] != 0)
            s.append(QChar(kAlti1252[b - 0x80]));
        else
            s.append(QChar(char16_t(b)));
    }
    return s;
}

std::optional<QByteArray> FileIni::aWindows1252(const QString& testo)
{
    QByteArray out;
    out.reserve(testo.size());
    for (const QChar ch : testo) {
        const char16_t u = ch.unicode();
        // Code points below 0x80 and in 0xA0..0xFF are their own byte, and so are the C1 controls
        // that daWindows1252 produces for the bytes the table leaves at 0. Anything else must be
        // found in the table, where its index i gives the byte 0x80 + i.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) ||
            (u >= 0x80 && u <= 0x9F && kAlti1252[u - 0x80] == 0)) {
            out.append(static_cast<char>(u));
            continue;
        }
        bool trovato = false;
        for (std::size_t i = 0; i < kAlti1252.size(); ++i) {
            if (kAlti1252[i] == u) {
                out.append(static_cast<char>(0x80 + i));
                trovato = true;
                break;
            }
        }
        // One character without a byte makes the whole conversion fail; scrivi and dati() take
        // that as the signal to use UTF-8 instead.
        if (!trovato)
            return std::nullopt;
    }
    return out;
}

bool FileIni::carica(const QString& percorso)
{
    // Every field is reset first, so a failed or repeated load never mixes with the previous file.
    m_percorso = percorso;
    m_righe.clear();
    m_codifica = Codifica::Windows1252;
    m_nuovo = true;
    m_crlf = true;
    m_finaleACapo = true;
    m_modifiche.clear();
    m_daFile = false;
    QFile f(percorso);
    // A missing file still counts as loaded from this path through m_daFile. A later save
    // therefore re-reads the path under the lock and replays the changes, which keeps a file
    // another program created meanwhile. m_nuovo stays true and the encoding stays Windows-1252.
    if (!f.exists()) {
        m_daFile = true;
        return true;
    }
    // An unreadable file leaves m_daFile false, so a later salva writes this object's own lines
    // without re-reading the file.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    caricaDati(f.readAll());
    m_daFile = true;
    return true;
}

void FileIni::caricaDati(const QByteArray& datiGrezzi)
{
    m_righe.clear();
    m_modifiche.clear();
    // Bytes given directly have no file to re-read at save; carica sets m_daFile only after this
    // returns.
    m_daFile = false;
    m_nuovo = false;
    QByteArray dati = datiGrezzi;
    QString testo;
    // A BOM decides UTF-8 outright and is stripped here; dati() writes it back for Utf8Bom.
    if (dati.startsWith("\xEF\xBB\xBF")) {
        m_codifica = Codifica::Utf8Bom;
        dati.remove(0, 3);
        testo = QString::fromUtf8(dati);
    } else if (utf8Valido(dati)) {
        // Pure ASCII is valid UTF-8 too; it is kept as Windows-1252 so that a
        // later "§" written by this program reaches the suite's other
        // (ANSI) programs in the encoding they read.
        bool ascii = std::all_of(dati.cbegin(), dati.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        m_codifica = ascii ? Codifica::Windows1252 : Codifica::Utf8;
        testo = QString::fromUtf8(dati);
    } else {
        // Bytes that are not valid UTF-8 are taken as Windows-1252, which accepts any byte.
        m_codifica = Codifica::Windows1252;
        testo = daWindows1252(dati);
    }
    // CR LF is kept when any line uses it, and is also chosen for a file with no line break at
    // all. A file whose lines end only in LF stays LF.
    m_crlf = testo.contains(QStringLiteral("\r\n")) || !testo.contains(u'\n');
    m_finaleACapo = testo.isEmpty() || testo.endsWith(u'\n');
    if (testo.isEmpty())
        return;
    // Splitting 'a\r\nb\r\n' gives 'a\r', 'b\r' and a last empty piece. That empty piece is the
    // final break already recorded in m_finaleACapo, so it is dropped; each trailing '\r' is
    // chopped below.
    QStringList righe = testo.split(u'\n');
    if (m_finaleACapo)
        righe.removeLast();
    for (QString& r : righe) {
        if (r.endsWith(u'\r'))
            r.chop(1);
        m_righe.push_back(r);
    }
}

QByteArray FileIni::dati() const
{
    const QString aCapo = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString testo;
    // Each line is followed by the line end, except the last, which gets one only when
    // m_finaleACapo is set: by the loaded file or by a write at the end.
    for (std::size_t i = 0; i < m_righe.size(); ++i) {
        testo += m_righe[i];
        if (i + 1 < m_righe.size() || m_finaleACapo)
            testo += aCapo;
    }
    switch (m_codifica) {
    case Codifica::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + testo.toUtf8();
    case Codifica::Utf8:
        return testo.toUtf8();
    case Codifica::Windows1252:
        if (auto b = aWindows1252(testo))
            return *b;
        return testo.toUtf8(); // a character Windows-1252 cannot hold: keep it
    }
    return testo.toUtf8();
}

bool FileIni::salva(QString* errore) const { return salvaCome(m_percorso, errore); }

bool FileIni::salvaCome(const QString& percorso, QString* errore) const
{
    if (percorso.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Nome del file INI mancante");
        return false;
    }
    QByteArray b;
    // Held until the new file is in place. A lock that cannot be had (a
    // folder that refuses new files, a holder that hangs) does not stop the
    // write: it is then no worse than a write without lock.
    QLockFile blocco(percorso + QStringLiteral(".lock"));
    // Only a save back to the loaded path merges. The current file is loaded again, this object's
    // recorded changes are replayed on it in order, and the merged bytes are written, so keys
    // another program wrote since the load survive. For another path, or when the re-read fails,
    // this object's own bytes are written.
    if (m_daFile && percorso == m_percorso) {
        blocco.setStaleLockTime(10000);
        // Waits up to 5 s for the lock; a lock file older than 10 s is taken as abandoned and
        // removed.
        blocco.tryLock(5000);
        FileIni attuale;
        if (attuale.carica(percorso)) {
            attuale.applica(m_modifiche);
            b = attuale.dati();
        } else {
            b = dati();
        }
    } else {
        b = dati();
    }
    // QSaveFile writes to a temporary file and only commit() replaces the target, so the old file
    // survives a failed write. The lock is released when blocco leaves scope, after the commit.
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file INI %1: %2").arg(percorso, f.errorString());
        return false;
    }
    if (f.write(b) != b.size() || !f.commit()) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file INI %1: %2").arg(percorso, f.errorString());
        return false;
    }
    return true;
}

int FileIni::rigaSezione(const QString& sezione) const
{
    // Both names are trimmed before the case-insensitive comparison, so ' rete ' finds '[Rete]';
    // the first matching header wins.
    const QString cercata = sezione.trimmed();
    for (std::size_t i = 0; i < m_righe.size(); ++i) {
        const auto nome = nomeSezione(m_righe[i]);
        if (nome && nome->compare(cercata, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int FileIni::fineSezione(int inizio) const
{
    std::size_t i = static_cast<std::size_t>(inizio) + 1;
    // Stops at the next header line or at the end, so the last section runs to the last line.
    // Lines before the first header are never inside a section.
    while (i < m_righe.size() && !nomeSezione(m_righe[i]))
        ++i;
    return static_cast<int>(i);
}

int FileIni::rigaChiave(int inizio, const QString& chiave) const
{
    const QString cercata = chiave.trimmed();
    const int fine = fineSezione(inizio);
    // Only the lines between the header and the next header are searched; the first matching key
    // line wins, even when the key repeats.
    for (int i = inizio + 1; i < fine; ++i) {
        const auto kv = chiaveValore(m_righe[static_cast<std::size_t>(i)]);
        if (kv && kv->first.compare(cercata, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> FileIni::valore(const QString& sezione, const QString& chiave) const
{
    const int s = rigaSezione(sezione);
    if (s < 0)
        return std::nullopt;
    const int k = rigaChiave(s, chiave);
    if (k < 0)
        return std::nullopt;
    // rigaChiave matched this line through chiaveValore, so the optional is dereferenced directly.
    return pulisciValore(chiaveValore(m_righe[static_cast<std::size_t>(k)])->second);
}

QString FileIni::leggi(const QString& sezione, const QString& chiave, const QString& predefinito) const
{
    return valore(sezione, chiave).value_or(predefinito);
}

int FileIni::leggiIntero(const QString& sezione, const QString& chiave, int predefinito) const
{
    const auto v = valore(sezione, chiave);
    if (!v)
        return predefinito;
    qsizetype i = 0;
    bool negativo = false;
    if (i < v->size() && (v->at(i) == u'-' || v->at(i) == u'+'))
        negativo = v->at(i++) == u'-';
    long long n = 0;
    const qsizetype inizioCifre = i;
    // Only ASCII digits count, and reading stops at the first other character, so '42kg' gives 42.
    while (i < v->size() && v->at(i).isDigit() && v->at(i).unicode() < 128) {
        n = n * 10 + (v->at(i).unicode() - u'0');
        // n is held at 2^31 so a long run of digits cannot overflow. With the sign and the clamp,
        // '-9999999999' gives INT_MIN and '9999999999' gives INT_MAX, while '-2147483648' is read
        // exactly.
        if (n > 2147483648LL)
            n = 2147483648LL;
        ++i;
    }
    // A value with no digits, such as '-' alone or 'abc', gives the default rather than 0.
    if (i == inizioCifre)
        return predefinito;
    n = negativo ? -n : n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

bool FileIni::esisteSezione(const QString& sezione) const { return rigaSezione(sezione) >= 0; }

bool FileIni::esisteChiave(const QString& sezione, const QString& chiave) const
{
    return valore(sezione, chiave).has_value();
}

QStringList FileIni::sezioni() const
{
    QStringList out;
    for (const QString& r : m_righe) {
        const auto nome = nomeSezione(r);
        // A section that occurs twice is listed once, with the spelling of its first header.
        if (nome && !out.contains(*nome, Qt::CaseInsensitive))
            out << *nome;
    }
    return out;
}

QStringList FileIni::chiavi(const QString& sezione) const
{
    QStringList out;
    // Only the first occurrence of the section is scanned, the same one valore reads; a repeated
    // key is listed once.
    const int s = rigaSezione(sezione);
    if (s < 0)
        return out;
    const int fine = fineSezione(s);
    for (int i = s + 1; i < fine; ++i) {
        const auto kv = chiaveValore(m_righe[static_cast<std::size_t>(i)]);
        if (kv && !out.contains(kv->first, Qt::CaseInsensitive))
            out << kv->first;
    }
    return out;
}

bool FileIni::scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    const QString sez = sezione.trimmed();
    const QString chi = chiave.trimmed();
    if (sez.isEmpty() || chi.isEmpty() || sez.contains(u'[') || sez.contains(u']') || chi.contains(u'=') ||
        chi.startsWith(u';') || chi.startsWith(u'#') || chi.startsWith(u'[') || haACapoONul(sez) ||
        haACapoONul(chi) || haACapoONul(valore))
        return false;

    // A value Windows-1252 cannot hold switches the whole file to UTF-8 before any line changes.
    if (m_codifica == Codifica::Windows1252 && !aWindows1252(sez + chi + valore))
        m_codifica = Codifica::Utf8;
    // Recorded with the trimmed names before the edit, so salvaCome replays exactly this write on
    // the re-read file.
    m_modifiche.push_back({Modifica::Tipo::Scrivi, sez, chi, valore});

    int s = rigaSezione(sez);
    if (s < 0) {
        // A new section goes at the end, after one blank line unless the file already ends in a
        // blank line.
        if (!m_righe.empty() && !m_righe.back().trimmed().isEmpty())
            m_righe.emplace_back();
        m_righe.push_back(QLatin1Char('[') + sez + QLatin1Char(']'));
        m_righe.push_back(chi + QLatin1Char('=') + valore);
        m_finaleACapo = true;
        return true;
    }
    const int k = rigaChiave(s, chi);
    // Only the first line of the key is rewritten. Everything after its first '=' is replaced,
    // surrounding quotes included.
    if (k >= 0) {
        QString& riga = m_righe[static_cast<std::size_t>(k)];
        // Keep the key as it was written (its case and indentation).
        riga = riga.left(riga.indexOf(u'=') + 1) + valore;
        return true;
    }
    // After the last non-blank line of the section.
    int dopo = s;
    const int fine = fineSezione(s);
    for (int i = s + 1; i < fine; ++i)
        if (!m_righe[static_cast<std::size_t>(i)].trimmed().isEmpty())
            dopo = i;
    m_righe.insert(m_righe.begin() + dopo + 1, chi + QLatin1Char('=') + valore);
    // When the new line is now the last line of the file, the file is given a final line break, as
    // a new section also gets.
    if (static_cast<std::size_t>(dopo + 1) == m_righe.size() - 1)
        m_finaleACapo = true;
    return true;
}

bool FileIni::cancellaChiave(const QString& sezione, const QString& chiave)
{
    bool tolta = false;
    // Every occurrence of the section, every line of the key.
    for (int s = 0; s < static_cast<int>(m_righe.size()); ++s) {
        const auto nome = nomeSezione(m_righe[static_cast<std::size_t>(s)]);
        if (!nome || nome->compare(sezione.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // rigaChiave is called again after each erase because the indices shift. The header at s
        // stays where it is, since only lines after it are erased.
        for (int k = rigaChiave(s, chiave); k >= 0; k = rigaChiave(s, chiave)) {
            m_righe.erase(m_righe.begin() + k);
            tolta = true;
        }
    }
    // Recorded only when something was removed, so replaying at save cannot delete a key that
    // another program wrote after a call that removed nothing.
    if (tolta)
        m_modifiche.push_back({Modifica::Tipo::CancellaChiave, sezione, chiave, QString()});
    return tolta;
}

bool FileIni::cancellaSezione(const QString& sezione)
{
    bool tolta = false;
    // Each pass removes the first occurrence, from its header up to the next header, then searches
    // again. Every occurrence goes, with its comments and blank lines.
    for (int s = rigaSezione(sezione); s >= 0; s = rigaSezione(sezione)) {
        m_righe.erase(m_righe.begin() + s, m_righe.begin() + fineSezione(s));
        tolta = true;
    }
    if (tolta)
        m_modifiche.push_back({Modifica::Tipo::CancellaSezione, sezione, QString(), QString()});
    return tolta;
}

void FileIni::applica(const std::vector<Modifica>& modifiche)
{
    // Replays through the public editors, which record each change again in this object's own
    // m_modifiche; salvaCome uses only the resulting bytes.
    for (const Modifica& m : modifiche) {
        switch (m.tipo) {
        case Modifica::Tipo::Scrivi:
            scrivi(m.sezione, m.chiave, m.valore);
            break;
        case Modifica::Tipo::CancellaChiave:
            cancellaChiave(m.sezione, m.chiave);
            break;
        case Modifica::Tipo::CancellaSezione:
            cancellaSezione(m.sezione);
            break;
        }
    }
}

std::optional<QString> FileIni::leggiChiave(const QString& file, const QString& sezione, const QString& chiave)
{
    FileIni ini;
    // A missing file loads as empty, so it gives nullopt just as a missing key does.
    if (!ini.carica(file))
        return std::nullopt;
    return ini.valore(sezione, chiave);
}

bool FileIni::scriviChiave(const QString& file, const QString& sezione, const QString& chiave,
                           const QString& valore, QString* errore)
{
    FileIni ini;
    if (!ini.carica(file)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere il file INI %1").arg(file);
        return false;
    }
    if (!ini.scrivi(sezione, chiave, valore)) {
        if (errore)
            *errore = QStringLiteral("Sezione, chiave o valore non validi per il file INI");
        return false;
    }
    // carica marked the object as loaded from this file, so salva re-reads and merges under the
    // lock.
    return ini.salva(errore);
}

bool FileIni::cancellaChiave(const QString& file, const QString& sezione, const QString& chiave, QString* errore)
{
    FileIni ini;
    if (!ini.carica(file)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere il file INI %1").arg(file);
        return false;
    }
    if (!ini.cancellaChiave(sezione, chiave))
        return true; // nothing to remove: the file stays as it is
    return ini.salva(errore);
}

bool FileIni::cancellaSezione(const QString& file, const QString& sezione, QString* errore)
{
    FileIni ini;
    if (!ini.carica(file)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere il file INI %1").arg(file);
        return false;
    }
    if (!ini.cancellaSezione(sezione))
        return true;
    return ini.salva(errore);
}
