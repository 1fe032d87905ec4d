#pragma once

#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

struct sqlite3_stmt;

namespace db
{

// A run of plain values that grows at its end without initialising what it adds. Large runs
// grow by realloc, which moves pages instead of copying them, and give their memory back when
// released.
template <typename T> class Tramo
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Tramo() = default;
    ~Tramo() { std::free(m_datos); }
    Tramo(const Tramo&) = delete;
    Tramo& operator=(const Tramo&) = delete;

    // Room for n more values at the end, to be written by the caller.
    T* alargar(qsizetype n)
    {
        if (m_tam + n > m_capacidad)
            crecer(m_tam + n);
        T* fin = m_datos + m_tam;
        m_tam += n;
        return fin;
    }
    void anadir(const T* desde, qsizetype n)
    {
        if (n > 0) // an empty blob comes as a null pointer
            std::memcpy(alargar(n), desde, n * sizeof(T));
    }
    void liberar()
    {
        std::free(m_datos);
        m_datos = nullptr;
        m_tam = m_capacidad = 0;
    }
    // Empty, keeping the memory for the values that come next.
    void vaciar() { m_tam = 0; }
    // Gives back most of the room a much longer run left unused.
    void ajustar()
    {
        constexpr qsizetype kHolgura = (64 << 10) / sizeof(T);
        if (m_capacidad - m_tam > std::max(3 * m_tam, kHolgura))
            redimensionar(std::max(m_tam, qsizetype(1)));
    }
    const T* datos() const { return m_datos; }
    qsizetype tam() const { return m_tam; }
    bool vacio() const { return m_tam == 0; }
    T at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_tam);
        return m_datos[i];
    }

private:
    void crecer(qsizetype necesario)
    {
        redimensionar(std::max({necesario, 2 * m_capacidad, qsizetype(4096 / sizeof(T))}));
    }
    void redimensionar(qsizetype capacidad)
    {
        void* nuevos = std::realloc(m_datos, size_t(capacidad) * sizeof(T));
        if (!nuevos)
            throw std::bad_alloc();
        m_datos = static_cast<T*>(nuevos);
        m_capacidad = capacidad;
    }

    T* m_datos = nullptr;
    qsizetype m_tam = 0;
    qsizetype m_capacidad = 0;
};

// The rows a statement gave, kept compact, row after row: for each value a type byte and a word
// (the integer, the real's bits, or where its bytes lie), and every text in one UTF-8 buffer,
// turned into a QVariant only when read. Reading a long list then costs no allocation per value,
// and only the rows a grid shows are ever converted.
class FilasCompactas
{
public:
    // Conservar keeps the memory for the rows about to be read in place of these.
    enum class Memoria { Liberar, Conservar };

    // No rows, each of `columnas` values from now on.
    void vaciar(Memoria memoria, int columnas = 0);
    // Appends the first `columnas` values of the statement's current row.
    void anadir(sqlite3_stmt* st);
    // Gives back what a much longer earlier read left unused, once every row is in.
    void ajustar();

    int filas() const { return m_filas; }
    int columnas() const { return m_columnas; }
    bool sinMemoria() const { return m_palabras.vacio() && m_tipos.vacio(); }
    QVariant valor(int fila, int columna) const;

private:
    enum Tipo : char { Nulo, Entero, Real, Texto, Blob };
    quint64 anadirBytes(const void* datos, qsizetype tam);
    QByteArray bytesEn(quint64 palabra) const;

    Tramo<char> m_tipos;
    Tramo<quint64> m_palabras;
    Tramo<char> m_bytes;
    int m_columnas = 0;
    int m_filas = 0;
};

} // namespace db
