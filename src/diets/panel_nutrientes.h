#pragma once

#include "diets/nutrientes.h"

#include <QColor>
#include <QTableWidget>
#include <QWidget>

// The week's nutrients: one row per day and one for the daily average of the planned days, one
// column per nutrient of those it is made for (the main ones, or the vitamins and minerals), each
// value with its percentage of the daily target and the word its band has for the nutrient's kind
// of target, on the band's colour. A day with items whose values are not known says so in its row
// caption, and its values are marked as a part ("≥"): they count only the known items.
class PanelNutrientes : public QTableWidget
{
    Q_OBJECT
public:
    explicit PanelNutrientes(QWidget* parent = nullptr,
                             const QList<Nutriente>& columnas = nutrientes::principales());

    // The nutrient of each column.
    const QList<Nutriente>& columnas() const { return m_nutrientes; }

    void mostrar(const TotalesSemana& semana, const Objetivos& objetivos);

    // The background of a band: blue short of what it should be, green fine, red past it.
    static QColor colorDe(Banda b);
    // "1.234,5" or, for a day with unknown items, "≥ 1.234,5"; then the percentage line.
    static QString textoValor(double valor, bool parcial);
    static constexpr int kFilaPromedio = 7;
    static constexpr int kFilaObjetivo = 8;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The width that shows a nutrient's title and every word of its cells whole.
    int anchoMinimo(int columna) const;
    void mostrarFila(int fila, const QString& rotulo, const QString& nombreFila,
                     const TotalDia& total, const Objetivos& objetivos);
    void repartir();
    void ponerCelda(int fila, int columna, const QString& texto, const QString& accesible,
                    const QColor& fondo = QColor());

    QList<Nutriente> m_nutrientes;
};

// The energy of each day split between carbohydrate, protein and fat (4, 4 and 9 kcal per gram),
// as one bar per day and one for the average, each part with its percentage written on it.
class GraficoEnergia : public QWidget
{
    Q_OBJECT
public:
    explicit GraficoEnergia(QWidget* parent = nullptr);

    void mostrar(const TotalesSemana& semana);

    // The part of the energy of carbohydrate, protein and fat, in percent; all 0 with no energy.
    static std::array<double, 3> reparto(const TotalDia& dia);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<TotalDia, 8> m_barras{};
};
