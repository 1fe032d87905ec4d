#pragma once

#include <QImage>
#include <QLabel>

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
