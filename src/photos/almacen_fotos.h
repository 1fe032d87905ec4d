#pragma once

#include <QString>
#include <functional>

class CajaFoto;
class QWidget;

// Naming and storing the photos that editors attach to foods and recipes. A photo is a JPEG file
// directly in the photo folder; the tables keep only its file name.
namespace fotos
{

// The file name built from a name box: blanks and every character that may not stand in a file
// name become "_", A to Z become small, ".jpg" is appended. Other letters stay as typed.
QString nombreDesdeTexto(const QString& texto);
// Foods: from the name box, or "alimento_" and the id when the box is empty.
QString nombreAlimento(const QString& nombre, int id);
// Recipes: from the name box, or the chosen file's own name when the box is empty.
QString nombreReceta(const QString& nombre, const QString& archivoElegido);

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

// Opens the photo viewer on a file, owned by the editor.
void abrirVisor(QWidget* owner, const QString& ruta);

} // namespace fotos
