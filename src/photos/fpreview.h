#pragma once

#include "photos/caja_foto.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QPointer>

// The photo viewer: a photo at its natural size when it fits in 500 x 480, else stretched to fill
// the box, with a note of its real size.
class Tf_vpre : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_vpre(QWidget* owner = nullptr);

    CajaFoto* foto;
    QLabel* iinf;

    static constexpr int kAncho = 500;
    static constexpr int kAlto = 480;
    // True when a picture of that size must be stretched to fill the box.
    static bool requiereAjuste(QSize tamano);

protected:
    void FormActivate() override;
};

namespace fotos
{

// Opens the photo viewer on a file, owned by the editor.
void abrirVisor(QWidget* owner, const QString& ruta);

} // namespace fotos
