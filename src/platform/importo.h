#pragma once
// Importo: an exact amount of money in ten-thousandths (four decimals), the
// way the company database stores currency columns. Amounts never live in a
// binary double between two operations: arithmetic stays on the 64-bit
// integer, and every conversion from a double rounds to four decimals once.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Importo {
public:
    static constexpr std::int64_t Scala = 10000; // units per 1 of currency
    static constexpr int Decimali = 4;

    constexpr Importo() = default;

    // Builds from the raw count of ten-thousandths.
    static constexpr Importo daGrezzo(std::int64_t diecimillesimi)
    {
        Importo i;
        i.m_valore = diecimillesimi;
        return i;
    }
    static constexpr Importo daIntero(std::int64_t unita) { return daGrezzo(unita * Scala); }
    // Nearest ten-thousandth, halves away from zero (the value a currency
    // column receives from a double).
    static Importo daDouble(double valore);

    // Italian text: "1.234.567,8912", "-0,01", "0", "12,5"; blanks around
    // are ignored; "." groups are accepted only in groups of three.
    // More than four decimals is refused (no silent rounding of typed text).
    static std::optional<Importo> daTesto(QStringView testo);
    // Database text: "1234567.8912", "-0.01", "1e-4" is refused.
    static std::optional<Importo> daTestoSql(QStringView testo);
    // A value read from a Qt SQL driver: exact text from ODBC in high
    // precision, a double from SQLite, an integer, or Null (-> nullopt).
    static std::optional<Importo> daVariant(const QVariant& valore);

    constexpr std::int64_t grezzo() const { return m_valore; }
    double aDouble() const { return static_cast<double>(m_valore) / Scala; }

    // Italian text with exactly `decimali` decimals (0..4, rounded half away
    // from zero when fewer than four), "." thousands groups when asked.
    QString testo(int decimali = 2, bool gruppi = true) const;
    // SQL numeric literal with "." and no groups, trailing zeros dropped.
    QString testoSql() const;
    // For binding: a text the drivers store exactly in NUMERIC columns.
    QVariant aVariant() const { return QVariant(testoSql()); }

    constexpr bool zero() const { return m_valore == 0; }
    constexpr int segno() const { return m_valore > 0 ? 1 : (m_valore < 0 ? -1 : 0); }
    constexpr Importo assoluto() const { return daGrezzo(m_valore < 0 ? -m_valore : m_valore); }

    constexpr auto operator<=>(const Importo&) const = default;

    constexpr Importo operator-() const { return daGrezzo(-m_valore); }
    constexpr Importo operator+(Importo b) const { return daGrezzo(m_valore + b.m_valore); }
    constexpr Importo operator-(Importo b) const { return daGrezzo(m_valore - b.m_valore); }
    constexpr Importo& operator+=(Importo b) { m_valore += b.m_valore; return *this; }
    constexpr Importo& operator-=(Importo b) { m_valore -= b.m_valore; return *this; }
    constexpr Importo operator*(std::int64_t n) const { return daGrezzo(m_valore * n); }

    // Amount x a double factor (a quantity, a rate / 100, 1 / an exchange
    // rate): the factor is taken as the decimal of its fifteen significant
    // digits and the product rounded once, half away from zero.
    Importo per(double fattore) const;
    // Amount / a double divisor (taken the same way), rounded once; a zero
    // divisor gives zero.
    Importo diviso(double divisore) const;
    // Ratio of two amounts; a zero divisor gives 0.
    double rapporto(Importo divisore) const;

private:
    std::int64_t m_valore = 0;
};

Q_DECLARE_METATYPE(Importo)
