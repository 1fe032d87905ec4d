/*
 * Reads recipes from a file, pairs their ingredients with foods of the catalogue and lets the user
 * correct each pair before saving. cargar parses the text and keeps the matched recipes in
 * m_recetas; mostrar lays them out as one table row per ingredient, with a food box and an amount
 * box. The edits live in those boxes alone until b_guardarClick asks elegidas for a merged copy.
 * mostrar and elegidas must walk recipes and ingredients in the same order, since the row number
 * is the only link between a box and its ingredient.
 */
#include "intercambio/importar_recetas.h"

#include "recipes/ingredientes.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace intercambio;

namespace
{

const QString kSinCoincidencia = QStringLiteral("sin alimento: elija uno u omítala");

// A recipe file is JSON-LD when its text is JSON; MealMaster otherwise.
QList<recetario::Receta> recetasDe(const QString& texto)
{
    // Trimming serves to find the first character, and JSON does not mind it. MealMaster gets the
    // untouched text, because its ingredients are recognised by column and losing the leading
    // blanks would shift the first line.
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('{')) || t.startsWith(QLatin1Char('[')))
        return recetario::leerJsonLd(t);
    return recetario::leerMealMaster(texto);
}

} // namespace

Tf_imprec::Tf_imprec(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Importar recetas"));
    lineas = new QTableWidget(0, 5, this);
    // The headers follow the order of the Columna enum, whose values are used as column numbers
    // when cells are filled and read.
    lineas->setHorizontalHeaderLabels(
        {QStringLiteral("Receta"), QStringLiteral("Línea del archivo"), QStringLiteral("Alimento"),
         QStringLiteral("Cantidad (g)"), QStringLiteral("Estado")});
    lineas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lineas->verticalHeader()->hide();
    lineas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lineas->horizontalHeader()->setStretchLastSection(true);
    QLabel* llineas = rotular(lineas, QStringLiteral("Ingredientes de las recetas:"), this);
    resumen = new QLabel(this);
    b_guardar = new QPushButton(QStringLiteral("Guardar recetas"), this);
    b_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Keeps Enter, pressed while editing an amount, from triggering a button of the dialog.
    for (QPushButton* b : {b_guardar, b_cancelar})
        b->setAutoDefault(false);
    auto* pie = new QHBoxLayout;
    pie->addWidget(resumen, 1);
    pie->addWidget(b_guardar);
    pie->addWidget(b_cancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(llineas);
    lay->addWidget(lineas, 1);
    lay->addLayout(pie);
    medidas::tamanoMinimo(this, QSize(840, 500), QSize(840, 500));
    ui::conectar(b_guardar, &QPushButton::clicked, this, &Tf_imprec::b_guardarClick);
    connect(b_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_imprec::importar(QWidget* owner)
{
    const QString ruta = ui::dialogos().abrirArchivo(
        owner, QStringLiteral("Importar recetas"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("Recetas MealMaster o JSON-LD (*.mmf *.mm *.txt *.json *.jsonld);;Todos "
                       "los archivos (*)"));
    if (ruta.isEmpty())
        return;
    auto* ventana = new Tf_imprec(owner);
    // cargar has already told the user why it failed, so the window, not yet shown, is just
    // deleted.
    if (!ventana->cargar(ruta)) {
        delete ventana;
        return;
    }
    mostrarModal(ventana);
}

bool Tf_imprec::cargar(const QString& ruta)
{
    QList<recetario::Receta> recetas;
    try {
        recetas = recetasDe(csv::leerTexto(ruta));
    } catch (const csv::Error& e) {
        ui::error(this, e.mensaje() + QStringLiteral("\rNo se importó nada."));
        return false;
    }
    // Neither reader reports an error of its own: broken JSON and text without recipes both arrive
    // here as an empty list.
    if (recetas.isEmpty()) {
        ui::error(this, QStringLiteral("El archivo %1 no tiene recetas en formato MealMaster ni "
                                       "JSON-LD.\rNo se importó nada.")
                            .arg(QFileInfo(ruta).fileName()));
        return false;
    }
    // Matching with the catalogue is done once per load. The result stays as matched, so that
    // elegidas can tell what the user changed.
    m_recetas.clear();
    for (const recetario::Receta& r : recetas)
        m_recetas << m_almacen.emparejar(r);
    setWindowTitle(QStringLiteral("Importar recetas - ") + QFileInfo(ruta).fileName());
    mostrar();
    return true;
}

// Flattens the recipes into consecutive rows: with three ingredients in the first and two in the
// second, they take rows 0 to 2 and 3 to 4.
void Tf_imprec::mostrar()
{
    int filas = 0;
    for (const RecetaLeida& r : m_recetas)
        filas += int(r.ingredientes.size());
    lineas->setRowCount(filas);
    int fila = 0, sinAlimento = 0;
    for (const RecetaLeida& r : m_recetas) {
        for (const Ingrediente& i : r.ingredientes) {
            lineas->setItem(fila, ColReceta, new QTableWidgetItem(r.receta.titulo));
            lineas->setItem(fila, ColLinea, new QTableWidgetItem(i.linea.texto));
            auto* caja = new QComboBox(lineas);
            // Id 0 stands for no food. It is the first item of each box, and both the filling here
            // and the check before saving rely on it.
            caja->addItem(QStringLiteral("(omitir)"), 0);
            if (i.idAl != 0)
                caja->addItem(i.alimento, i.idAl);
            for (const auto& [id, nombre] : i.candidatos) {
                // The matched food was added just above, so it is skipped if it is also among the
                // candidates.
                if (id != i.idAl)
                    caja->addItem(nombre, id);
            }
            // Item 1 is the matched food when idAl is not 0, which this counts on for a line
            // marked as found. A line not found starts on the omitted item even if it has
            // candidates, so no doubtful food is saved unless the user picks it.
            caja->setCurrentIndex(i.encontrado ? 1 : 0);
            caja->setAccessibleName(QStringLiteral("Alimento de: ") + i.linea.texto);
            lineas->setCellWidget(fila, ColAlimento, caja);
            auto* g = new CajaNumero(CajaNumero::Decimal, 2, QStringLiteral("#,0.00"), lineas);
            g->setRango(0, ingredientes::kMaxCantidad);
            g->setValue(i.gramos);
            g->setAccessibleName(QStringLiteral("Cantidad en gramos de: ") + i.linea.texto);
            lineas->setCellWidget(fila, ColGramos, g);
            lineas->setItem(fila, ColEstado,
                            new QTableWidgetItem(i.encontrado ? QStringLiteral("encontrado")
                                                              : kSinCoincidencia));
            if (!i.encontrado)
                ++sinAlimento;
            ++fila;
        }
    }
    resumen->setText(QStringLiteral("%1 recetas, %2 ingredientes; %3 sin alimento del catálogo.")
                         .arg(m_recetas.size())
                         .arg(filas)
                         .arg(sinAlimento));
}

QComboBox* Tf_imprec::alimento(int fila) const
{
    return qobject_cast<QComboBox*>(lineas->cellWidget(fila, ColAlimento));
}

CajaNumero* Tf_imprec::gramos(int fila) const
{
    return qobject_cast<CajaNumero*>(lineas->cellWidget(fila, ColGramos));
}

// Works on a copy and leaves m_recetas alone, so a save stopped by a missing amount can be tried
// again from the same starting point.
QList<RecetaLeida> Tf_imprec::elegidas() const
{
    QList<RecetaLeida> recetas = m_recetas;
    int fila = 0;
    for (RecetaLeida& r : recetas) {
        for (Ingrediente& i : r.ingredientes) {
            const qint32 id = alimento(fila)->currentData().toInt();
            const double g = gramos(fila)->value();
            ++fila;
            // A found line left as it was keeps the unit and measure it was matched with. The
            // comparison of grams is exact, so any difference counts as a change.
            if (id == i.idAl && g == i.gramos && i.encontrado)
                continue;
            i.idAl = id;
            i.gramos = g;
            // The earlier measure may not belong to the food now chosen, so the line is restated
            // in grams. With one gram per unit, an amount of 150 means 150 g.
            i.unidad = unidades::Tipo::Base;
            i.idMedida = 0;
            i.nombreUnidad = QStringLiteral("g");
            i.grsUnidad = 1;
        }
    }
    return recetas;
}

void Tf_imprec::b_guardarClick()
{
    // Comes before elegidas, which reads the values of the boxes; a false answer ends the save
    // with nothing read or stored.
    if (!cajasConfirmadas(this))
        return;
    const QList<RecetaLeida> recetas = elegidas();
    for (const RecetaLeida& r : recetas) {
        for (const Ingrediente& i : r.ingredientes) {
            // An omitted line may have no amount, but a chosen food needs one above zero. The
            // first line that fails stops the whole save, so no recipe is stored without the
            // others, and the window stays open.
            if (i.idAl != 0 && i.gramos <= 0) {
                ui::aviso(this, QStringLiteral("Falta la cantidad de «%1» en la receta %2.")
                                    .arg(i.linea.texto, r.receta.titulo));
                return;
            }
        }
    }
    const QList<qint32> claves = m_almacen.guardarRecetas(recetas);
    ui::info(this, QStringLiteral("Recetas guardadas: %1").arg(claves.size()),
             QStringLiteral("Importar recetas"));
    emit recetasImportadas();
    accept();
}
