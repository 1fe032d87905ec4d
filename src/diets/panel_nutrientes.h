#pragma once

#include "diets/nutrientes.h"

#include <QColor>
#include <QTableWidget>
#include <QWidget>

// The week's nutrients: one row per day and one for the daily average of the planned days, one
// column per nutrient of those it is made for (the main ones, or the vitamins and minerals), each
// value with its percentage of the daily target and the word its band has for the nutrient's kind
// of target, on the band's colour. A day with items whose values are not known says so in its row
// caption, and its values are marked as a part ("≥"): they count only the known items. A value
// some known items lack is marked so too, and its cell says how many lack it; one none of them
// knows reads "s/d" and is not judged. Carbohydrate is the available part, judged against the
// carbohydrate target.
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

// Each meal's kilocalories on each day and in the daily average of the planned days, with the
// share of its day's energy it brings, judged against the share it should bring (a range of
// kToleranciaComida points either side), on the band's colour.
class PanelComidas : public QTableWidget
{
    Q_OBJECT
public:
    explicit PanelComidas(QWidget* parent = nullptr);

    void mostrar(const TotalesComidas& comidas, const TotalesSemana& dias,
                 const RepartoComidas& reparto);
    static constexpr int kColumnaPromedio = 7;

private:
    void mostrarCelda(int comida, int columna, const QString& nombreColumna, double kcal,
                      double kcalDelDia, double objetivo);
};

// The energy of each day split between available carbohydrate, protein, fat and fibre (4, 4, 9
// and 2 kcal per gram), as one bar per day and one for the average, each part with its
// percentage written on it.
class GraficoEnergia : public QWidget
{
    Q_OBJECT
public:
    explicit GraficoEnergia(QWidget* parent = nullptr);

    void mostrar(const TotalesSemana& semana);

    static constexpr int kOrigenes = 4;
    // The part of the energy of available carbohydrate, protein, fat and fibre, in percent; all
    // 0 with no energy.
    static std::array<double, kOrigenes> reparto(const TotalDia& dia);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<TotalDia, 8> m_barras{};
};
