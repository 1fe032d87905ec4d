#pragma once

#include <QDialog>
#include <QLabel>

class QFileDialog;

// The pane beside the picture chooser: the selected picture scaled down to fit, or "Sin vista
// previa" when the selection is no picture (a folder, another kind of file, a damaged one).
class VistaPrevia : public QLabel
{
    Q_OBJECT
public:
    explicit VistaPrevia(QWidget* parent = nullptr);
    static constexpr int kLado = 240;
    static inline const QString kSinVista = QStringLiteral("Sin vista previa");

    void mostrar(const QString& archivo);
};

// Choosing a picture file: a file dialog with the preview pane beside its list, so the user sees
// the photo before taking it.
class DialogoImagen : public QDialog
{
    Q_OBJECT
public:
    DialogoImagen(QWidget* parent, const QString& titulo, const QString& carpeta,
                  const QString& filtro);

    QFileDialog* archivos() const { return m_archivos; }
    VistaPrevia* vistaPrevia() const { return m_vista; }
    // The chosen file once the dialog was accepted.
    QString elegido() const;

private:
    QFileDialog* m_archivos;
    VistaPrevia* m_vista;
};
