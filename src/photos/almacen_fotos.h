#pragma once

#include <QString>

// Naming the photos that editors attach to foods and recipes. A photo is a JPEG file directly in
// the photo folder; the tables keep only its file name.
namespace fotos
{

// The file name built from a name box: blanks and every character that may not stand in a file
// name become "_", A to Z become small, ".jpg" is appended. Other letters stay as typed.
QString nombreDesdeTexto(const QString& texto);
// Foods: from the name box, or "alimento_" and the id when the box is empty.
QString nombreAlimento(const QString& nombre, int id);
// Recipes: from the name box, or the chosen file's own name when the box is empty.
QString nombreReceta(const QString& nombre, const QString& archivoElegido);

} // namespace fotos
