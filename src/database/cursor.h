#pragma once

#include <algorithm>

namespace db
{

// The current row of a list of rows, and whether a move ran past either end.
class Cursor
{
public:
    // A new list: on its first row, or nowhere when it has none.
    void empezar(int filas)
    {
        m_filas = filas;
        m_fila = filas > 0 ? 0 : -1;
        m_bof = true;
        m_eof = filas == 0;
    }
    // Onto the row, held within the list; false when the list is empty and nothing moved.
    bool ir(int fila)
    {
        if (m_filas == 0) {
            m_fila = -1;
            m_bof = m_eof = true;
            return false;
        }
        m_fila = std::clamp(fila, 0, m_filas - 1);
        m_bof = m_eof = false;
        return true;
    }
    // One row down or up; false, with eof or bof set, at the end.
    bool siguiente()
    {
        if (m_fila + 1 >= m_filas) {
            m_eof = true;
            return false;
        }
        return ir(m_fila + 1);
    }
    bool anterior()
    {
        if (m_fila <= 0) {
            m_bof = true;
            return false;
        }
        return ir(m_fila - 1);
    }

    int filas() const { return m_filas; }
    int fila() const { return m_fila; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

private:
    int m_filas = 0;
    int m_fila = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace db
