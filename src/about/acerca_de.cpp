#include "about/acerca_de.h"

#include "reports/informe.h"

#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/producto.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Tahoma at its drawn pixel size, grown with the desktop's font.
QFont tahoma(int pixeles, bool negrita)
{
    QFont f = medidas::pixeles(QFont(QStringLiteral("Tahoma")), pixeles);
    f.setBold(negrita);
    return f;
}

// A wrapped text of the drawn width (grown with the font), as tall as its lines need.
void medir(QLabel* l, int ancho, int alto)
{
    const int w = medidas::largo(ancho);
    l->setFixedWidth(w);
    l->setMinimumHeight(std::max(alto, l->heightForWidth(w)));
}

// Sets both text roles because a label draws with WindowText and a push button with ButtonText, so
// one helper serves either. The other colours stay as they were.
void pintar(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

QLabel* etiqueta(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setWordWrap(true);
    return l;
}

// The picture of the donation button: a small red heart.
QIcon corazon()
{
    QPixmap pm(24, 24);
    // A new pixmap holds undefined pixels, so it is cleared before the heart is painted over part
    // of it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // Starts at the bottom tip, climbs the left lobe to (7, 4), dips to the notch at (12, 8) and
    // returns down the right lobe. The halves mirror each other about x = 12: the tops, at 7 and
    // 17, are both 5 away.
    forma.moveTo(12, 21);
    forma.cubicTo(2, 13, 2, 5, 7, 4);
    forma.cubicTo(10, 3.5, 12, 6, 12, 8);
    forma.cubicTo(12, 6, 14, 3.5, 17, 4);
    forma.cubicTo(22, 5, 22, 13, 12, 21);
    p.fillPath(forma, QColor(200, 30, 40));
    return QIcon(pm);
}

// Opening a page is a courtesy: when no browser answers there is nothing useful to tell.
void abrirPagina(const QString& direccion)
{
    ui::dialogos().abrirUrl(QUrl(direccion));
}

} // namespace

Tf_about::Tf_about(QWidget* owner) : Ventana(owner)
{
    informes::registrarFuentes(); // the window's texts are drawn in the report fonts
    setWindowTitle(QStringLiteral("Acerca de"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    Label4 = new QLabel(QStringLiteral("Orbel - Versión 1.2"), this);
    Label4->setFont(tahoma(21, true));
    pintar(Label4, QColor(0, 128, 0));

    Label6 = etiqueta(QStringLiteral("Cuenta con una base de datos de alimentos y sus respectivos "
                                     "valores nutricionales, de forma inicial, para poder crear "
                                     "Dietas para distintos tipos de planes alimentarios."),
                      this);
    medir(Label6, 336, 48);

    Label5 = new QLabel(QStringLiteral("Sistema Gratuito! \nNo deje que nadie se lo venda!"), this);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setFont(tahoma(15, true));
    Label5->setFixedSize(QSize(medidas::largo(322), 40).expandedTo(Label5->sizeHint()));
    pintar(Label5, Qt::black);

    Label8 = etiqueta(QStringLiteral("Deseas ayudarnos con una donación para poder seguir creando "
                                     "software gratuito? Muchas Gracias!!"),
                      this);
    Label8->setFont(tahoma(15, false));
    medir(Label8, 336, 40);
    pintar(Label8, Qt::black);

    b_donar = new QPushButton(corazon(), QStringLiteral("Donar"), this);
    b_donar->setAutoDefault(false);
    nombrar(b_donar, b_donar->text());
    // The hint is not shown as a tooltip here; readers still get it.
    b_donar->setAccessibleDescription(QStringLiteral(
        "Deseas ayudarnos a seguir creando software gratuito realizando una donación?"));

    w_link = new QPushButton(QStringLiteral("Halvoro Sistemas"), this);
    w_link->setFlat(true);
    w_link->setAutoDefault(false);
    w_link->setCursor(Qt::PointingHandCursor);
    w_link->setFont(tahoma(11, false));
    pintar(w_link, Qt::blue);
    w_link->setStyleSheet(
        QStringLiteral("QPushButton { color: blue; border: none; padding: 0; text-align: left; }"
                       "QPushButton:focus { text-decoration: underline; }"));
    Label1 = new QLabel(QStringLiteral("Aplicación creada por:"), this);
    Label1->setBuddy(w_link);
    nombrar(w_link, w_link->text());
    w_link->setAccessibleDescription(Label1->text());

    Label2 = new QLabel(producto::kAvisoDerechos, this);
    // With the fonts at hand the notice can be wider than the window: it wraps, never cut.
    Label2->setWordWrap(true);
    Label3 = new QLabel(this);
    Label3->setFixedSize(1, 1);

    // Named as the controls are known, for automation and tests.
    const QList<QPair<QWidget*, const char*>> nombres = {
        {Label4, "Label4"}, {Label6, "Label6"},   {Label5, "Label5"},
        {Label8, "Label8"}, {b_donar, "b_donar"}, {Label1, "Label1"},
        {w_link, "w_link"}, {Label2, "Label2"},   {Label3, "Label3"}};
    for (const auto& [control, nombre] : nombres)
        control->setObjectName(QLatin1String(nombre));

    auto* donar = new QHBoxLayout;
    donar->addStretch();
    donar->addWidget(b_donar);
    donar->addStretch();
    auto* autor = new QHBoxLayout;
    autor->addWidget(Label1);
    autor->addWidget(w_link);
    autor->addStretch();
    autor->addWidget(Label3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label4, 0, Qt::AlignHCenter);
    lay->addWidget(Label6, 0, Qt::AlignHCenter);
    lay->addWidget(Label5, 0, Qt::AlignHCenter);
    lay->addWidget(Label8, 0, Qt::AlignHCenter);
    lay->addLayout(donar);
    lay->addStretch();
    lay->addLayout(autor);
    lay->addWidget(Label2);

    setTabOrder(b_donar, w_link);
    // 369 x 281, larger only when the fonts at hand need more room or lines for the texts.
    medidas::fijarTamano(this, QSize(369, 281));

    ui::conectar(w_link, &QPushButton::clicked, this, &Tf_about::w_linkClick);
    ui::conectar(b_donar, &QPushButton::clicked, this, &Tf_about::b_donarClick);
}

void Tf_about::w_linkClick()
{
    abrirPagina(producto::kSitioWeb);
}

void Tf_about::b_donarClick()
{
    abrirPagina(producto::kPaginaDonacion);
}
