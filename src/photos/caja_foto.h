#pragma once

#include <QImage>
#include <QLabel>
#include <functional>

// A picture box: shows an image stretched to fill it (or at its natural size, centred), and
// reports clicks so editors can open the viewer.
class CajaFoto : public QLabel
{
    Q_OBJECT
public:
    explicit CajaFoto(QWidget* parent = nullptr);

    // Loads a picture file; throws std::runtime_error when it is missing or cannot be decoded.
    void cargar(const QString& ruta);
    void setImagen(const QImage& imagen);
    QImage imagen() const { return m_imagen; }
    void setEstirar(bool estirar);

signals:
    void clic();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void mostrar();
    QImage m_imagen;
    bool m_estirar = true;
};

namespace fotos
{

struct Dialogo {
    QString titulo;
    QString filtro;
};
inline const Dialogo kDialogoAlimento{QStringLiteral("Archivo de Imagen para usar como Foto"),
                                      QStringLiteral("Gráficos (*.png *.jpg *.jpeg)")};
inline const Dialogo kDialogoReceta{QStringLiteral("Localiza un archivo de imágen"),
                                    QStringLiteral("Gráficos (*.bmp *.png *.jpg *.jpeg *.gif)")};

// Lets the user choose a picture and stores it in the photo folder as a JPEG under the name the
// rule gives for the chosen file; the main window's arch_foto takes the new name, the message
// (prefix and full path) is shown and the box shows the stored file. False when cancelled.
// Unreadable or unwritable pictures throw, for the general error report.
bool guardarFotoElegida(QWidget* parent, CajaFoto* caja, const Dialogo& dialogo,
                        const std::function<QString(const QString& elegido)>& regla,
                        const QString& prefijoMensaje);

} // namespace fotos
