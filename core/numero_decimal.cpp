/*
 * Implements unsigned decimal arithmetic on a digit vector stored least significant first, with a
 * count of fraction digits and a zero flag. Parsing, multiplication and subtraction normalise
 * through quitarCerosIzquierda and quitarCerosFraccion. Those keep at least the units digit and
 * drop trailing fraction zeros. Addition and subtraction first bring both operands to one fraction
 * count with alinearCon, and the sum is left unnormalised. Comparison works on aligned copies, so
 * its operands are never changed.
 */
#include "core/numero_decimal.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Builds a number from an unsigned magnitude by parsing its decimal text, so 42 becomes digits
// {2,4} and the zero flag is set by the same code as any input text.
CNumeroDecimal desdeMagnitud(unsigned long long n)
{
    CNumeroDecimal numero;
    // Through the text form so that the digits and the flag follow one path.
    numero.asignarTexto(std::to_string(n).c_str());
    return numero;
}

unsigned long long magnitud(int n)
{
    // The negation is done in unsigned arithmetic, so the most negative int still yields its full
    // magnitude instead of overflowing an int.
    return n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
}

} // namespace

CNumeroDecimal::CNumeroDecimal()
{
    ponerCero();
}

void CNumeroDecimal::ponerCero()
{
    digitos_.assign(1, 0);
    cero_ = true;
    fraccion_ = 0;
}

CNumeroDecimal& CNumeroDecimal::asignarEntero(int n)
{
    ponerCero();
    if (n <= 0)
        return *this;
    digitos_.clear();
    // Digits are pushed from the units upward, so 305 stores {5,0,3}; zero and negatives keep the
    // single 0 digit set by ponerCero.
    for (; n > 0; n /= 10)
        digitos_.push_back(static_cast<std::uint8_t>(n % 10));
    cero_ = false;
    return *this;
}

CNumeroDecimal& CNumeroDecimal::asignarTexto(const char* texto)
{
    digitos_.clear();
    cero_ = true;
    fraccion_ = 0;
    bool hayComa = false;
    // Scans from the last character backward so digits arrive least significant first; the first
    // comma met is the last one in the text, and fraccion_ takes the number of digits already
    // seen, so "12,50" first gets 2.
    for (std::size_t i = texto ? std::strlen(texto) : 0; i-- > 0;) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            digitos_.push_back(static_cast<std::uint8_t>(c - '0'));
            if (c != '0')
                cero_ = false;
        } else if (c == ',' && !hayComa) {
            // Only digits count behind the comma: "1,5 ptas" is 1,5, not 0,15.
            hayComa = true;
            fraccion_ = static_cast<int>(digitos_.size());
        }
    }
    // An empty or null text leaves no digits, so one 0 is restored here and the next call resets
    // to zero; "12,50" ends as {5,2,1} with fraccion_ 1.
    quitarCerosIzquierda();
    quitarCerosFraccion();
    return *this;
}

int CNumeroDecimal::toEntero() const
{
    long long valor = 0;
    // Accumulates from the most significant digit in a long long, so every step is checked against
    // INT_MAX before an int could overflow.
    for (auto it = digitos_.rbegin(); it != digitos_.rend(); ++it) {
        valor = valor * 10 + *it;
        if (valor > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(valor);
}

CNumeroDecimal& CNumeroDecimal::truncar()
{
    // The min guards a fraction count larger than the digit count; the zero flag is recomputed
    // because 0,5 truncates to 0.
    const auto quitar = std::min<std::size_t>(static_cast<std::size_t>(fraccion_), digitos_.size());
    digitos_.erase(digitos_.begin(), digitos_.begin() + static_cast<std::ptrdiff_t>(quitar));
    fraccion_ = 0;
    quitarCerosIzquierda();
    cero_ = std::all_of(digitos_.begin(), digitos_.end(), [](std::uint8_t d) { return d == 0; });
    return *this;
}

std::string CNumeroDecimal::toString() const
{
    std::string texto;
    // The units digit is written even when it is not stored: 0,5 rather than 5.
    const std::size_t unidades = static_cast<std::size_t>(fraccion_);
    // At least fraccion_ + 1 positions are written, so digits {5} with fraccion_ 1 print as "0,5".
    const std::size_t alto = std::max(digitos_.size(), unidades + 1);
    for (std::size_t i = alto; i-- > 0;) {
        texto += static_cast<char>('0' + (i < digitos_.size() ? digitos_[i] : 0));
        if (fraccion_ >= 1 && i == unidades)
            texto += ',';
    }
    return texto;
}

bool CNumeroDecimal::toString(char* destino, std::size_t tamano) const
{
    if (destino == nullptr || tamano == 0)
        return false;
    const std::string texto = toString();
    // At most tamano - 1 bytes are copied so the terminator always fits; comparing with the full
    // length reports whether anything was cut.
    const std::size_t n = std::min(texto.size(), tamano - 1);
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
    return n == texto.size();
}

CNumeroDecimal& CNumeroDecimal::operator*=(const CNumeroDecimal& otro)
{
    // Zero times anything stays unchanged here, keeping its own fraction count; a zero right
    // operand resets this number to plain zero.
    if (cero_)
        return *this;
    if (otro.cero_) {
        ponerCero();
        return *this;
    }
    const std::size_t la = digitos_.size();
    const std::size_t lb = otro.digitos_.size();
    std::vector<std::uint8_t> resultado(la + lb, 0);
    unsigned long long acarreo = 0;
    bool esCero = true;
    // Multiplies column by column: column k sums every digit pair whose indices add to k, plus the
    // carry, and keeps the last digit. For 12 × 12, {2,1} × {2,1} gives columns 4, 2 + 2 = 4 and
    // 1, so the result is 144.
    for (std::size_t k = 0; k + 1 < la + lb; ++k) {
        unsigned long long suma = acarreo;
        for (std::size_t j = 0; j < lb && j <= k; ++j) {
            if (k - j < la)
                suma += static_cast<unsigned long long>(digitos_[k - j]) * otro.digitos_[j];
        }
        if (suma != 0)
            esCero = false;
        resultado[k] = static_cast<std::uint8_t>(suma % 10);
        acarreo = suma / 10;
    }
    // The final carry is below 10: the product has at most la + lb digits.
    if (acarreo >= 1) {
        resultado.back() = static_cast<std::uint8_t>(acarreo);
    } else {
        resultado.pop_back();
    }
    digitos_ = std::move(resultado);
    cero_ = esCero;
    // The fraction counts add: 1,5 × 2,5 is 15 × 25 = 375 with 1 + 1 places, giving 3,75.
    fraccion_ += otro.fraccion_;
    quitarCerosIzquierda();
    quitarCerosFraccion();
    return *this;
}

CNumeroDecimal CNumeroDecimal::operator*(const CNumeroDecimal& otro) const
{
    CNumeroDecimal resultado = *this;
    resultado *= otro;
    return resultado;
}

void CNumeroDecimal::alinearFraccion(int n)
{
    // The value never changes, because only zeros are added at the low end: 1,5 aligned to 3
    // places becomes {0,0,5,1}, which is still 1,500.
    if (n <= fraccion_)
        return;
    digitos_.insert(digitos_.begin(), static_cast<std::size_t>(n - fraccion_), 0);
    fraccion_ = n;
}

CNumeroDecimal CNumeroDecimal::alinearCon(const CNumeroDecimal& otro)
{
    CNumeroDecimal b = otro;
    b.alinearFraccion(fraccion_);
    alinearFraccion(b.fraccion_);
    if (digitos_.size() < b.digitos_.size())
        digitos_.resize(b.digitos_.size(), 0);
    // The flag starts true so the digit loops in += and -= can clear it whenever they write a
    // nonzero digit.
    cero_ = true;
    return b;
}

CNumeroDecimal& CNumeroDecimal::operator+=(const CNumeroDecimal& otro)
{
    const CNumeroDecimal b = alinearCon(otro);
    int acarreo = 0;
    for (std::size_t i = 0; i < digitos_.size(); ++i) {
        // After alinearCon this operand is at least as long as b, so the digits b lacks count as
        // 0.
        int suma = digitos_[i] + acarreo + (i < b.digitos_.size() ? b.digitos_[i] : 0);
        acarreo = suma / 10;
        suma %= 10;
        digitos_[i] = static_cast<std::uint8_t>(suma);
        if (suma != 0)
            cero_ = false;
    }
    if (acarreo > 0) {
        digitos_.push_back(static_cast<std::uint8_t>(acarreo));
        cero_ = false;
    }
    return *this;
}

CNumeroDecimal& CNumeroDecimal::operator-=(const CNumeroDecimal& otro)
{
    const CNumeroDecimal b = alinearCon(otro);
    int prestamo = 0;
    for (std::size_t i = 0; i < digitos_.size(); ++i) {
        int resta = digitos_[i] - prestamo - (i < b.digitos_.size() ? b.digitos_[i] : 0);
        // A borrow passes into the next column; one still left after the top digit means otro was
        // larger, and the result then collapses to zero.
        prestamo = resta < 0 ? 1 : 0;
        if (resta < 0)
            resta += 10;
        digitos_[i] = static_cast<std::uint8_t>(resta);
        if (resta != 0)
            cero_ = false;
    }
    if (prestamo != 0) {
        ponerCero();
        return *this;
    }
    quitarCerosIzquierda();
    quitarCerosFraccion();
    return *this;
}

CNumeroDecimal& CNumeroDecimal::sumarEntero(int n)
{
    // The magnitude becomes a decimal number, so a negative n turns into a subtraction, which
    // stops at zero.
    if (n < 0)
        return *this -= desdeMagnitud(magnitud(n));
    return *this += desdeMagnitud(magnitud(n));
}

CNumeroDecimal& CNumeroDecimal::restarEntero(int n)
{
    if (n < 0)
        return *this += desdeMagnitud(magnitud(n));
    return *this -= desdeMagnitud(magnitud(n));
}

int CNumeroDecimal::comparar(const CNumeroDecimal& a, const CNumeroDecimal& b)
{
    CNumeroDecimal x = a;
    CNumeroDecimal y = b;
    // Both copies are aligned to the larger fraction count and trimmed, so a longer digit vector
    // means a larger value; equal lengths are compared from the top. For 10 against 9,5 the copies
    // are {0,0,1} and {5,9}, and the longer one wins.
    x.alinearFraccion(y.fraccion_);
    y.alinearFraccion(x.fraccion_);
    x.quitarCerosIzquierda();
    y.quitarCerosIzquierda();
    if (x.digitos_.size() != y.digitos_.size())
        return x.digitos_.size() > y.digitos_.size() ? 1 : -1;
    for (std::size_t i = x.digitos_.size(); i-- > 0;) {
        if (x.digitos_[i] != y.digitos_[i])
            return x.digitos_[i] > y.digitos_[i] ? 1 : -1;
    }
    return 0;
}

bool CNumeroDecimal::operator>(const CNumeroDecimal& otro) const
{
    return comparar(*this, otro) > 0;
}

void CNumeroDecimal::quitarCerosIzquierda()
{
    // The units digit (index fraccion_) always stays, stored even when the text had none: ",5" holds 0,5.
    const std::size_t minimo = static_cast<std::size_t>(fraccion_) + 1;
    if (digitos_.size() < minimo)
        digitos_.resize(minimo, 0);
    // The high end is stripped down to that minimum, so the text "0012" is stored as {2,1}.
    while (digitos_.size() > minimo && digitos_.back() == 0)
        digitos_.pop_back();
}

void CNumeroDecimal::quitarCerosFraccion()
{
    std::size_t ceros = 0;
    // Zeros are counted only inside the fraction, from the low end up to the first nonzero digit;
    // an all-zero result becomes the canonical zero with no fraction.
    while (ceros < digitos_.size() && static_cast<int>(ceros) < fraccion_ && digitos_[ceros] == 0)
        ++ceros;
    digitos_.erase(digitos_.begin(), digitos_.begin() + static_cast<std::ptrdiff_t>(ceros));
    fraccion_ -= static_cast<int>(ceros);
    if (std::all_of(digitos_.begin(), digitos_.end(), [](std::uint8_t d) { return d == 0; })) {
        ponerCero();
    } else {
        cero_ = false;
    }
}
