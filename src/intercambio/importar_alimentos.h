#pragma once

#include "intercambio/almacen_intercambio.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTableWidget>

// Foods from a spreadsheet: each column of the file mapped to where it goes, the first foods
// shown as they will be stored, every rejected row with its line, column and reason, and what to
// do with a food the catalogue already has. Importing stores every food shown or none.
class Tf_impalim : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_impalim(QWidget* owner = nullptr);

    // Asks for the file, reads it and shows the window; tells the user why when the file cannot
    // be imported, and shows nothing then.
    static void importar(QWidget* owner);
    // Reads the file into the window; false, having told the user why, when it holds no foods to
    // map (not a text file, too large, a header only...).
    bool cargar(const QString& ruta);

    // How many of the file's first foods the preview shows.
    static constexpr int kFilasMuestra = 20;

    QTableWidget* columnas; // one row per column of the file: header, destination, first value
    QTableWidget* muestra;
    QTableWidget* rechazos;
    QLabel* resumen;
    QComboBox* siExiste;
    QPushButton* b_importar;
    QPushButton* b_cancelar;

    // The destination box of the file's column.
    QComboBox* destino(int columna) const;

    void b_importarClick();

signals:
    void alimentosImportados();

private:
    void crearControles();
    void mostrarColumnas();
    // Reads the file again with the mapping the boxes hold and shows the result.
    void releer();
    QList<intercambio::Destino> mapeo() const;

    AlmacenIntercambio m_almacen;
    csv::Documento m_documento;
    intercambio::Lectura m_lectura;
};
