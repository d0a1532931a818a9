#pragma once
// FileIni: a small reader/writer of INI files shared with the suite's other
// programs. It keeps the file as lines, so that writing or deleting a key
// leaves every other line, comment and blank exactly as it was.
//
// - Sections and keys are compared without regard to case; the first
//   occurrence of a section or key wins, as with the Windows profile calls.
// - Values are returned as written, with blanks around them trimmed and one
//   pair of matching surrounding quotes ("..." or '...') removed (the profile
//   calls do the same, and the other programs rely on it).
// - Lines starting with ";" or "#" are comments; lines before the first
//   section belong to no section.
// - Encoding: a file that is valid UTF-8 is read as UTF-8 (a BOM is kept),
//   any other as Windows-1252; a write keeps the encoding the file had. A new
//   file is written in Windows-1252 when every character fits, otherwise in
//   UTF-8; a Windows-1252 file that receives a character it cannot hold is
//   rewritten in UTF-8 rather than losing it. Line ends (CR LF or LF) are
//   kept; a new file gets CR LF.
// - Writes go through a temporary file and a rename, so a reader never sees a
//   half-written file and a failed write leaves the old file untouched.
// - Several programs (and terminals sharing a folder) write the same file:
//   saving to the file it was loaded from takes a lock file beside it
//   ("<file>.lock"), reads the file again and applies this object's own
//   changes (writes and deletions, in order) to what is there now, so a key
//   another program wrote meanwhile is kept, not overwritten by a stale copy.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class FileIni {
public:
    enum class Codifica { Utf8, Utf8Bom, Windows1252 };

    FileIni() = default;
    explicit FileIni(const QString& percorso) { carica(percorso); }

    // Loads the file. A missing file gives an empty INI and true; a file that
    // exists but cannot be read gives false (and an empty INI).
    bool carica(const QString& percorso);
    // Loads from bytes (as a file would hold them).
    void caricaDati(const QByteArray& dati);
    // Writes back to the path given to carica (or to percorso).
    bool salva(QString* errore = nullptr) const;
    bool salvaCome(const QString& percorso, QString* errore = nullptr) const;
    QByteArray dati() const;

    const QString& percorso() const { return m_percorso; }
    Codifica codifica() const { return m_codifica; }

    std::optional<QString> valore(const QString& sezione, const QString& chiave) const;
    QString leggi(const QString& sezione, const QString& chiave, const QString& predefinito = QString()) const;
    // Whole number as the profile integer read: leading digits (with sign)
    // of the value; the default when the key is missing or has no digits.
    int leggiIntero(const QString& sezione, const QString& chiave, int predefinito = 0) const;
    bool esisteSezione(const QString& sezione) const;
    bool esisteChiave(const QString& sezione, const QString& chiave) const;
    QStringList sezioni() const;
    QStringList chiavi(const QString& sezione) const;

    // Writes the key (creating the section at the end when missing).
    // Refused (false, nothing changed) for an empty section or key, a section
    // with "[" or "]", a key with "=" or starting with ";", "#" or "[", and
    // any text holding a line break or NUL.
    bool scrivi(const QString& sezione, const QString& chiave, const QString& valore);
    // Removes every line of the key in the section; false when it was absent.
    bool cancellaChiave(const QString& sezione, const QString& chiave);
    // Removes the section, its keys and the comments inside it; false when
    // it was absent.
    bool cancellaSezione(const QString& sezione);

    // One-shot helpers on a file: read the file, change it, write it back.
    static std::optional<QString> leggiChiave(const QString& file, const QString& sezione, const QString& chiave);
    static bool scriviChiave(const QString& file, const QString& sezione, const QString& chiave,
                             const QString& valore, QString* errore = nullptr);
    static bool cancellaChiave(const QString& file, const QString& sezione, const QString& chiave,
                               QString* errore = nullptr);
    static bool cancellaSezione(const QString& file, const QString& sezione, QString* errore = nullptr);

    // Windows-1252 conversions (exposed for tests and other readers).
    static QString daWindows1252(const QByteArray& dati);
    static std::optional<QByteArray> aWindows1252(const QString& testo);

private:
    // Index of the header line of the first occurrence of the section, -1.
    int rigaSezione(const QString& sezione) const;
    // Index of the line of the key inside the section starting at inizio, -1.
    int rigaChiave(int inizio, const QString& chiave) const;
    // One past the last line of the section starting at inizio.
    int fineSezione(int inizio) const;

    struct Modifica {
        enum class Tipo { Scrivi, CancellaChiave, CancellaSezione } tipo;
        QString sezione;
        QString chiave;
        QString valore;
    };
    // Applies the changes to this object, as scrivi/cancella* do.
    void applica(const std::vector<Modifica>& modifiche);

    QString m_percorso;
    bool m_daFile = false; // loaded from m_percorso by carica
    std::vector<Modifica> m_modifiche; // since the load, to apply again at save
    std::vector<QString> m_righe;
    Codifica m_codifica = Codifica::Windows1252;
    bool m_nuovo = true;
    bool m_crlf = true;
    bool m_finaleACapo = true;
};
