#pragma once

#include <QString>

// The product's own settings, kept in one place: who makes it and where to find them.
namespace producto
{

inline const QString kTituloAplicacion =
    QStringLiteral("ORBEL - Plan Dietario e Información Alimenticia - v1.0 build 191018");
inline const QString kDominio = QStringLiteral("www.halvoro.com.ar");
inline const QString kSitioWeb = QStringLiteral("https://www.halvoro.com.ar");
inline const QString kPaginaDonacion = QStringLiteral("https://www.halvoro.com.ar/donar");
inline const QString kEmailSoporte = QStringLiteral("soporte@halvoro.com.ar");
// The support contact line closing the error messages that send the user to support.
inline const QString kContactoSoporte =
    QStringLiteral("Halvoro Sistemas - Email: ") + kEmailSoporte + QStringLiteral(" - ") + kDominio;
inline const QString kAvisoDerechos =
    QStringLiteral("© 2019 Halvoro Sistemas. Todos los derechos reservados.");

} // namespace producto
