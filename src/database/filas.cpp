#include "database/filas.h"

#include <sqlite3.h>

namespace db
{

namespace
{

// Where a text or blob lies in the buffer: its offset in the low 40 bits, its size in the high 24.
// A size that does not fit is written in the 8 bytes before the value instead.
constexpr int kBitsOffset = 40;
constexpr quint64 kOffsetMask = (quint64(1) << kBitsOffset) - 1;
constexpr quint64 kSizeLarge = (quint64(1) << (64 - kBitsOffset)) - 1;

} // namespace

void FilasCompactas::vaciar(Memoria memoria, int columnas)
{
    if (memoria == Memoria::Liberar) {
        // Give the memory back, not just empty it: a closed list of 100,000 foods would
        // otherwise keep tens of megabytes for as long as its window lives.
        m_tipos.liberar();
        m_palabras.liberar();
        m_bytes.liberar();
    } else {
        // Rows are read again at once (the next keystroke of a filter): the memory the last
        // rows filled takes them without being asked for and faulted in anew.
        m_tipos.vaciar();
        m_palabras.vaciar();
        m_bytes.vaciar();
    }
    m_columnas = columnas;
    m_filas = 0;
}

void FilasCompactas::anadir(sqlite3_stmt* st)
{
    const int n = m_columnas;
    quint64* palabra = m_palabras.alargar(n);
    char* tipo = m_tipos.alargar(n);
    for (int col = 0; col < n; ++col) {
        // One call into the statement per value, then the value's own accessors, which skip
        // the statement's bookkeeping; safe here because one thread uses the connection.
        sqlite3_value* v = sqlite3_column_value(st, col);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            tipo[col] = Entero;
            palabra[col] = quint64(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT: {
            const double real = sqlite3_value_double(v);
            tipo[col] = Real;
            std::memcpy(&palabra[col], &real, sizeof real);
            break;
        }
        case SQLITE_NULL:
            tipo[col] = Nulo;
            palabra[col] = 0;
            break;
        case SQLITE_BLOB: {
            const void* datos = sqlite3_value_blob(v);
            tipo[col] = Blob;
            palabra[col] = anadirBytes(datos, sqlite3_value_bytes(v));
            break;
        }
        default: {
            // The text first, then its length: the length of the UTF-8 form just read.
            const unsigned char* texto = sqlite3_value_text(v);
            tipo[col] = Texto;
            palabra[col] = anadirBytes(texto, sqlite3_value_bytes(v));
        }
        }
    }
    ++m_filas;
}

void FilasCompactas::ajustar()
{
    m_tipos.ajustar();
    m_palabras.ajustar();
    m_bytes.ajustar();
}

quint64 FilasCompactas::anadirBytes(const void* datos, qsizetype tam)
{
    quint64 campoTam = quint64(tam);
    if (campoTam >= kSizeLarge) {
        const qint64 grande = tam;
        m_bytes.anadir(reinterpret_cast<const char*>(&grande), sizeof grande);
        campoTam = kSizeLarge;
    }
    const quint64 palabra = quint64(m_bytes.tam()) | campoTam << kBitsOffset;
    m_bytes.anadir(static_cast<const char*>(datos), tam);
    return palabra;
}

QByteArray FilasCompactas::bytesEn(quint64 palabra) const
{
    const qsizetype offset = qsizetype(palabra & kOffsetMask);
    qint64 tam = qint64(palabra >> kBitsOffset);
    if (quint64(tam) == kSizeLarge)
        std::memcpy(&tam, m_bytes.datos() + offset - sizeof tam, sizeof tam);
    return QByteArray::fromRawData(m_bytes.datos() + offset, tam);
}

QVariant FilasCompactas::valor(int fila, int columna) const
{
    const qsizetype i = qsizetype(fila) * m_columnas + columna;
    const quint64 palabra = m_palabras.at(i);
    switch (m_tipos.at(i)) {
    case Entero:
        return QVariant(static_cast<qlonglong>(palabra));
    case Real: {
        double real;
        std::memcpy(&real, &palabra, sizeof real);
        return QVariant(real);
    }
    case Texto: {
        const QByteArray bytes = bytesEn(palabra);
        return QVariant(QString::fromUtf8(bytes.constData(), bytes.size()));
    }
    case Blob: {
        const QByteArray bytes = bytesEn(palabra);
        return QVariant(QByteArray(bytes.constData(), bytes.size()));
    }
    default:
        return QVariant();
    }
}

} // namespace db
