/*
 * Turns a CSV file into foods for the catalogue, in a window where the user decides what each
 * column means. The static importar asks for a path and cargar parses it into m_documento, which
 * the window then only reads. mostrarColumnas builds one destination box per header, and releer
 * derives m_lectura from the document and the boxes, filling the preview, the rejections and the
 * summary. A change in a box runs releer again, so the list that b_importarClick stores is the one
 * the tables were filled from. cargar has to succeed before the window is shown.
 */
#include "intercambio/importar_alimentos.h"

#include "base/formato.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace intercambio;

namespace
{

// Makes an empty table that the user can read but not edit, selected by whole rows. The parent
// owns it, and nombre is handed to nombrar apart from the visible headers.
QTableWidget* tabla(const QStringList& encabezados, const QString& nombre, QWidget* parent)
{
    auto* t = new QTableWidget(0, int(encabezados.size()), parent);
    t->setHorizontalHeaderLabels(encabezados);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    nombrar(t, nombre);
    return t;
}

QTableWidgetItem* celda(const QString& texto)
{
    return new QTableWidgetItem(texto);
}

// Shows a missing value as its own text, so that it is not taken for a real zero.
QString valorMostrado(double v, int decimales)
{
    return esSinDato(v) ? kTextoSinDato : fmt::plainNumber(v, decimales);
}

QStringList encabezadosMuestra()
{
    QStringList e = {QStringLiteral("Línea"), QStringLiteral("Nombre"), QStringLiteral("Marca"),
                     QStringLiteral("Porción"), QStringLiteral("Cantidad (g)")};
    for (Nutriente n : nutrientes::todos())
        e << Destino{Destino::Valor, n}.titulo();
    return e << QStringLiteral("Medidas caseras");
}

} // namespace

Tf_impalim::Tf_impalim(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Importar alimentos"));
    crearControles();
    medidas::tamanoMinimo(this, QSize(840, 600), QSize(840, 600));
    ui::conectar(b_importar, &QPushButton::clicked, this, &Tf_impalim::b_importarClick);
    connect(b_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_impalim::crearControles()
{
    columnas = tabla({QStringLiteral("Columna del archivo"), QStringLiteral("Se guarda como"),
                      QStringLiteral("Primer valor")},
                     QStringLiteral("Columnas del archivo"), this);
    // The destination boxes keep one width, whatever they show.
    columnas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    columnas->setColumnWidth(1, 260);
    QLabel* lcolumnas = rotular(columnas, QStringLiteral("Columnas del archivo:"), this);
    muestra = tabla(encabezadosMuestra(), QStringLiteral("Alimentos como se guardarán"), this);
    QLabel* lmuestra =
        rotular(muestra, QStringLiteral("Primeros alimentos, como se guardarán:"), this);
    rechazos = tabla({QStringLiteral("Línea"), QStringLiteral("Columna"), QStringLiteral("Motivo")},
                     QStringLiteral("Filas rechazadas"), this);
    QLabel* lrechazos = rotular(rechazos, QStringLiteral("Filas rechazadas:"), this);
    resumen = new QLabel(this);
    // b_importarClick casts the index of the chosen item to SiExiste, so these items have to stay
    // in the order of that enum's values. The first one, which skips the food, is what a new box
    // starts on.
    siExiste = new QComboBox(this);
    siExiste->addItems({QStringLiteral("Omitirlo"), QStringLiteral("Reemplazar sus valores"),
                        QStringLiteral("Conservar ambos")});
    QLabel* lsiExiste = rotular(
        siExiste, QStringLiteral("Si ya hay un alimento con el mismo nombre y marca:"), this);
    b_importar = new QPushButton(QStringLiteral("Importar"), this);
    b_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Without this, Enter pressed elsewhere in the dialog could press one of these buttons and
    // import or close by surprise.
    for (QPushButton* b : {b_importar, b_cancelar})
        b->setAutoDefault(false);

    auto* opciones = new QHBoxLayout;
    opciones->addWidget(lsiExiste);
    opciones->addWidget(siExiste);
    opciones->addStretch();
    auto* pie = new QHBoxLayout;
    pie->addWidget(resumen, 1);
    pie->addWidget(b_importar);
    pie->addWidget(b_cancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lcolumnas);
    lay->addWidget(columnas, 2);
    lay->addWidget(lmuestra);
    lay->addWidget(muestra, 2);
    lay->addWidget(lrechazos);
    lay->addWidget(rechazos, 1);
    lay->addLayout(opciones);
    lay->addLayout(pie);
}

void Tf_impalim::importar(QWidget* owner)
{
    const QString ruta = ui::dialogos().abrirArchivo(
        owner, QStringLiteral("Importar alimentos"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("Planillas CSV (*.csv *.txt);;Todos los archivos (*)"));
    // An empty path means the user closed the file question without choosing, so there is nothing
    // to tell.
    if (ruta.isEmpty())
        return;
    auto* ventana = new Tf_impalim(owner);
    // The window exists before the file is read because cargar fills its tables and uses it as the
    // parent of the error messages. If the file is refused the window has not been shown, and it
    // is deleted here.
    if (!ventana->cargar(ruta)) {
        delete ventana;
        return;
    }
    mostrarModal(ventana);
}

bool Tf_impalim::cargar(const QString& ruta)
{
    try {
        m_documento = csv::leer(ruta);
    } catch (const csv::Error& e) {
        ui::error(this, e.mensaje() + QStringLiteral("\rNo se importó nada."));
        return false;
    }
    // Row 0 holds the headers and row 1 the first food. mostrarColumnas takes both without
    // checking, so a shorter document must stop here.
    if (m_documento.filas.size() < 2) {
        ui::error(this, QStringLiteral("El archivo %1 no tiene filas de alimentos bajo sus "
                                       "encabezados.\rNo se importó nada.")
                            .arg(QFileInfo(ruta).fileName()));
        return false;
    }
    setWindowTitle(QStringLiteral("Importar alimentos - ") + QFileInfo(ruta).fileName());
    // The boxes must exist before releer, which gets its mapping from them through mapeo().
    mostrarColumnas();
    releer();
    return true;
}

void Tf_impalim::mostrarColumnas()
{
    const QStringList& encabezados = m_documento.filas.front();
    // The store proposes one destination per header, in the same order, so elegidos can be indexed
    // by column below.
    const QList<Destino> elegidos = m_almacen.mapeo(encabezados);
    const QList<Destino> destinos = Destino::todos();
    columnas->setRowCount(int(encabezados.size()));
    for (int c = 0; c < encabezados.size(); ++c) {
        columnas->setItem(c, 0, celda(encabezados[c]));
        auto* caja = new QComboBox(columnas);
        for (const Destino& d : destinos)
            caja->addItem(d.titulo(), d.clave());
        // The boxes are filled from destinos in order, so a position in that list is also the
        // index of the item in the box.
        caja->setCurrentIndex(int(destinos.indexOf(elegidos[c])));
        caja->setAccessibleName(QStringLiteral("Se guarda como: ") + encabezados[c]);
        columnas->setCellWidget(c, 1, caja);
        const QStringList& primera = m_documento.filas[1];
        // A row may have fewer cells than the header has columns; its missing cells are shown
        // empty.
        columnas->setItem(c, 2, celda(c < primera.size() ? primera[c] : QString()));
        // Connected after the initial choice is set. Otherwise that choice would run releer while
        // the later rows have no box yet, and mapeo() would go through a null pointer.
        ui::conectar(caja, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     &Tf_impalim::releer);
    }
}

// Null when the row does not exist or holds no box, so callers have to stay within the table's row
// count.
QComboBox* Tf_impalim::destino(int columna) const
{
    return qobject_cast<QComboBox*>(columnas->cellWidget(columna, 1));
}

// Gives one destination per column in file order, rebuilt from the key stored as each item's data
// and not from the title on screen.
QList<Destino> Tf_impalim::mapeo() const
{
    QList<Destino> lista;
    for (int c = 0; c < columnas->rowCount(); ++c)
        lista << Destino::deClave(destino(c)->currentData().toString());
    return lista;
}

// Recomputes everything from m_documento, so no trace of an earlier mapping stays in m_lectura.
// The preview is cut to kFilasMuestra foods, but the rejections, the counts and the later import
// cover the whole reading.
void Tf_impalim::releer()
{
    m_lectura = leerAlimentos(m_documento, mapeo());
    const int filas = int(std::min<qsizetype>(m_lectura.alimentos.size(), kFilasMuestra));
    muestra->setRowCount(filas);
    for (int r = 0; r < filas; ++r) {
        const AlimentoLeido& l = m_lectura.alimentos[r];
        const Alimento& a = l.alimento;
        QStringList valores = {QString::number(l.linea), a.nombre, a.marca, a.porcion,
                               valorMostrado(a.grs, 2)};
        for (Nutriente n : nutrientes::todos()) {
            const DatosNutriente& d = datosDe(n);
            // Amounts are stored in one unit and shown in the nutrient's own, hence the factor.
            // The check for missing data is made on the product.
            valores << valorMostrado(a[n] * d.porUnidad, d.decimales());
        }
        QStringList medidas;
        for (const Medida& m : l.medidas)
            medidas << m.nombre + QStringLiteral(" ") + fmt::plainNumber(m.grs, 2) +
                           QStringLiteral(" g");
        valores << medidas.join(QStringLiteral(", "));
        for (int c = 0; c < valores.size(); ++c)
            muestra->setItem(r, c, celda(valores[c]));
    }
    rechazos->setRowCount(int(m_lectura.rechazos.size()));
    for (int r = 0; r < m_lectura.rechazos.size(); ++r) {
        const Rechazo& x = m_lectura.rechazos[r];
        rechazos->setItem(r, 0, celda(QString::number(x.linea)));
        rechazos->setItem(r, 1, celda(x.columna));
        rechazos->setItem(r, 2, celda(x.motivo));
    }
    QSet<int> lineasRechazadas;
    for (const Rechazo& x : m_lectura.rechazos)
        lineasRechazadas.insert(x.linea);
    QString texto = QStringLiteral("%1 alimentos para importar, %2 filas rechazadas.")
                        .arg(m_lectura.alimentos.size())
                        .arg(lineasRechazadas.size());
    if (!m_documento.codificacion.isEmpty())
        texto += QStringLiteral(" El archivo no estaba en UTF-8: se leyó como %1.")
                     .arg(m_documento.codificacion);
    resumen->setText(texto);
    // With every row rejected there is nothing to store; choosing other destinations runs this
    // again and can enable the button.
    b_importar->setEnabled(!m_lectura.alimentos.isEmpty());
}

void Tf_impalim::b_importarClick()
{
    if (m_lectura.alimentos.isEmpty())
        return;
    // The question is asked only when something would be left out. Declining keeps the window
    // open, with the mapping still there to correct.
    if (!m_lectura.rechazos.isEmpty() &&
        !ui::preguntar(this, QStringLiteral("Importar alimentos"),
                       QStringLiteral("Las filas rechazadas no se importarán.\r¿Importar los %1 "
                                      "alimentos restantes?")
                           .arg(m_lectura.alimentos.size())))
        return;
    const auto como = static_cast<SiExiste>(siExiste->currentIndex());
    // The mapping is recorded against the header row, after the user has agreed, so that declining
    // the question above does not change what is remembered.
    m_almacen.recordarMapeo(m_documento.filas.front(), mapeo());
    const Resultado r = m_almacen.importarAlimentos(m_lectura.alimentos, como);
    ui::info(this,
             QStringLiteral("Alimentos agregados: %1\rReemplazados: %2\rOmitidos por "
                            "existir ya: %3")
                 .arg(r.agregados)
                 .arg(r.reemplazados)
                 .arg(r.omitidos),
             QStringLiteral("Importar alimentos"));
    // Emitted once the store has returned and before the dialog closes, so directly connected
    // listeners run while the window is still open.
    emit alimentosImportados();
    accept();
}
