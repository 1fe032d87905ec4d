#pragma once

#include "diets/almacen_dietas.h"
#include "reports/informe.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// The week's shopping list: how its foods are grouped and written, on the screen, on paper and
// as plain text.
namespace compras
{

enum class Agrupar { PrimeraPalabra, Marca };

struct Grupo {
    QString nombre;
    QList<Compra> compras;
};

// Groups by name, each by its foods' names.
QList<Grupo> agrupar(const QList<Compra>& compras, Agrupar como);
// "unidad mediana" -> "unidades medianas": the words before a "de" or a bracket.
QString plural(const QString& medida);
// "354 g", or with a household measure "3 unidades medianas (354 g)".
QString cantidad(const Compra& compra);
// "1 vez", "3 veces": how often an item without known food is planned.
QString veces(int n);
// The list as plain text, a line per food, for the clipboard.
QString texto(const QString& titulo, const QList<Grupo>& grupos,
              const QList<CompraDesconocida>& desconocidas);
informes::Informe hoja(const QString& titulo, const QList<Grupo>& grupos,
                       const QList<CompraDesconocida>& desconocidas);

inline const QString kSinAlimento = QStringLiteral("Sin alimento conocido (no se suman)");

} // namespace compras

class Tf_compras : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_compras(QWidget* owner = nullptr);

    // `titulo` names the diet ("Dieta 12 - SEMANA DE INVIERNO").
    void mostrar(const QString& titulo, const ListaCompras& lista);

    QComboBox* agrupar;
    QTreeWidget* lista;
    QPushButton* b_imp;
    QPushButton* b_pdf;
    QPushButton* b_copiar;
    QPushButton* b_planilla;
    QPushButton* b_cerrar;

    void agruparChange();
    void b_impClick();
    void b_pdfClick();
    void b_copiarClick();
    void b_planillaClick();

    QList<compras::Grupo> grupos() const;

private:
    QString tituloHoja() const;

    QString m_titulo;
    ListaCompras m_lista;
};
