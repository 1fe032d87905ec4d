// The food editor and the food list: the kcal rule, saving with the stored name forms, the
// predicted id, the brand box, photos, filters, sort and count, and the list's reload after a save.
#include "fixture.h"

#include "app/main.h"
#include "base/formato.h"
#include "database/nutrientes.h"
#include "foods/alimento.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "photos/fpreview.h"
#include "photos/sin_foto.h"

#include <QAccessible>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QtTest>

class TestAlimentos : public QObject
{
    Q_OBJECT

private slots:
    void reglaKcal_data();
    void reglaKcal();
    void kcalMientrasSeTeclea();
    void idPredicho_data();
    void idPredicho();
    void guardarNuevoConFormasGuardadas();
    void nombreVacioNoGuarda();
    void agregarMarcaRepiteActivacion();
    void cajaMarca_data();
    void cajaMarca();
    void nombresRarosSeGuardanYNombranFotos_data();
    void nombresRarosSeGuardanYNombranFotos();
    void clicEnFotoEImprimir();
    void rangos_data();
    void rangos();
    void kcalFueraDeRangoNoDesborda();
    void cajaRechazadaNoGuarda_data();
    void cajaRechazadaNoGuarda();
    void sinCambiosSeGuardaComoEstaba_data();
    void sinCambiosSeGuardaComoEstaba();
    void vitaminasEnSuPagina();
    void medidaRenombradaConservaSuPeso();
    void cambiosSinGuardar_data();
    void cambiosSinGuardar();

    void abrirAlimentoLlenaCadaCaja();
    void medidasAgregarCambiarQuitar();
    void medidaRechazada_data();
    void medidaRechazada();
    void colesterolEnMiligramos_data();
    void colesterolEnMiligramos();
    void abrirLeeElAlimentoGuardado();
    void listaCerradaSeVa();
    void fotoFaltanteNoImpideAbrirNiGuardar();
    void editarRecargaListaYSelecciona();
    void nuevoDesdeLaLista();
    void filtroPorNombreYCuenta_data();
    void filtroPorNombreYCuenta();
    void filtroPorMarcaYMarcaInexistente();
    void nombresGuardadosSeMuestranEnMayusculas();
    void ordenPorNutriente_data();
    void ordenPorNutriente();
    void sinDatoAlFinalDeCadaOrden();
    void sinDatoEnElEditor();
    void celdasConSuFormato();
    void celdasDibujadasComoElEstilo();
    void celdasRecortadasMasAllaDeLoGuardado();
    void cabeceraMedidaComoLaDelEstilo();
    void eliminarNoDisponible();

private:
    // The helpers stand outside the private slots section, so Qt Test does not run them as tests.
    static Tf_alim* editorNuevo();
    static Tf_alim* editorDe(int idAl);
    static Tf_lst* listaAbierta();
    static QStringList nombresListados();
    static QString foto(const QString& carpeta, const QString& nombre, QSize tamano);
};

Tf_alim* TestAlimentos::editorNuevo()
{
    f_alim = new Tf_alim(f_main);
    f_alim->abrirNuevo();
    f_alim->activar();
    return f_alim;
}

Tf_alim* TestAlimentos::editorDe(int idAl)
{
    f_alim = new Tf_alim(f_main);
    f_alim->abrirGuardado(idAl);
    f_alim->activar();
    return f_alim;
}

// Activates a list without showing it; tests that depend on drawing or focus call show themselves.
Tf_lst* TestAlimentos::listaAbierta()
{
    f_lst = new Tf_lst(f_main);
    f_lst->activar();
    return f_lst;
}

// Reads the names from the grid's model in row order, so a single comparison covers which foods
// are listed, how they are sorted and how many there are. Column 1 holds the name. It works on
// f_lst, so listaAbierta must have run before.
QStringList TestAlimentos::nombresListados()
{
    QStringList nombres;
    for (int r = 0; r < f_lst->qlista->recordCount(); ++r)
        nombres << f_lst->lista->modelo()->texto(r, 1);
    return nombres;
}

// Writes a plain dark red picture of the given size and returns its path. The data is JPEG
// whatever the extension, so a caller passing x.png gets JPEG data under that name. The folder
// must end in a slash, because the two strings are simply joined.
QString TestAlimentos::foto(const QString& carpeta, const QString& nombre, QSize tamano)
{
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    const QString ruta = carpeta + nombre;
    img.save(ruta, "JPG");
    return ruta;
}

void TestAlimentos::reglaKcal_data()
{
    // The energy is kcal × 4.184 rounded to a whole number, an exact half going to the even
    // neighbour: 62.5 × 4.184 = 261.5 gives 262, while 187.5 × 4.184 = 784.5 gives 784.
    QTest::addColumn<double>("kcal");
    QTest::addColumn<int>("kjul");
    QTest::newRow("100 (418,4 baja)") << 100.0 << 418;
    QTest::newRow("250") << 250.0 << 1046;
    QTest::newRow("0,5") << 0.5 << 2;
    QTest::newRow("1,5 (6,276 sube)") << 1.5 << 6;
    QTest::newRow("mitad exacta sube al par") << 62.5 << 262;
    QTest::newRow("mitad exacta baja al par") << 187.5 << 784;
    QTest::newRow("cero") << 0.0 << 0;
    QTest::newRow("con miles: vale lo guardado") << 1234.5 << 5165;
}

void TestAlimentos::reglaKcal()
{
    QFETCH(double, kcal);
    QFETCH(int, kjul);
    Entorno e;
    Tf_alim* ed = editorNuevo();
    // No row uses 7, so the later setValue is a real change even in the row for 0. The 999 shows
    // that the derived figure replaces whatever energy was there.
    ed->cal->setValue(7);
    ed->ene->setValue(999);
    ed->cal->setValue(kcal);
    QCOMPARE(ed->ene->asInteger(), kjul);
    // The energy is shown without decimals or thousands separator: 5165, not 5.165.
    QCOMPARE(ed->ene->text(), QString::number(kjul));
}

// Takes the kcal box through its two states, typed text and committed value. The window is not
// shown and no focus moves, so leave is called by hand to commit.
void TestAlimentos::kcalMientrasSeTeclea()
{
    Entorno e;
    Tf_alim* ed = editorNuevo();
    // Nothing committed yet: typing leaves the energy at 0 until the box is left.
    ed->cal->setText(QStringLiteral("100"));
    QCOMPARE(ed->ene->asInteger(), 0);
    // Leaving commits 100 and rewrites it with two decimals; the energy follows as 100 × 4.184 =
    // 418.4, rounded to 418.
    QVERIFY(ed->cal->leave());
    QCOMPARE(ed->cal->text(), QStringLiteral("100,00"));
    QCOMPARE(ed->ene->asInteger(), 418);
    // Once a value is committed, each typed text counts as it is typed.
    ed->cal->setText(QStringLiteral("250"));
    QCOMPARE(ed->ene->asInteger(), 1046);
    ed->cal->setText(QStringLiteral("0,5"));
    QCOMPARE(ed->ene->asInteger(), 2);
    // A text that is no number falls back to the committed value.
    ed->cal->setText(QStringLiteral("abc"));
    // The 250 and the 0,5 were typed but never committed, so the value to fall back to is still
    // 100 and the energy returns to 418.
    QCOMPARE(ed->ene->asInteger(), 418);
    // The energy may be typed, but the next change of kcal replaces it.
    ed->ene->setText(QStringLiteral("7"));
    QVERIFY(ed->ene->leave());
    // 1.5 × 4.184 = 6.276, so the typed 7 gives way to 6.
    ed->cal->setValue(1.5);
    QCOMPARE(ed->ene->asInteger(), 6);
}

void TestAlimentos::idPredicho_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("esperado");
    QTest::newRow("tabla vacía") << QList<int>{} << 1;
    // The prediction is the highest id plus one, not the row count or the last id inserted: 41 + 1
    // = 42, although 7 goes in last.
    QTest::newRow("con filas") << QList<int>{3, 41, 7} << 42;
}

void TestAlimentos::idPredicho()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, esperado);
    Entorno e;
    for (int i : ids)
        e.ejecutar(QStringLiteral("INSERT INTO alimentos(id_al,anom) VALUES(%1,'X')").arg(i));
    Tf_alim* ed = editorNuevo();
    QCOMPARE(ed->id->asInteger(), esperado);
    QCOMPARE(ed->b_save->text(), QStringLiteral("Guardar"));
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("sin_foto.jpg"));
    QCOMPARE(f_main->fotoCompartida.dir_fotos, e.carpeta() + QStringLiteral("pics/"));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Nuevo Alimento"));
}

void TestAlimentos::guardarNuevoConFormasGuardadas()
{
    Entorno e;
    e.marca(QStringLiteral("OTRA"));
    const int marca = e.marca(QStringLiteral("LA HUERTA"));
    Tf_alim* ed = editorNuevo();
    ed->nom->setText(QStringLiteral("Limón verde "));
    ed->porc->setText(QStringLiteral(" 1 Taza Grande"));
    ed->lst_marcas->setCurrentIndex(0); // brands in name order: LA HUERTA first
    ed->lst_marcasSelect();
    QCOMPARE(ed->idm->asInteger(), marca);
    // Typed, so rounded to the box's decimals; the check before the save commits it.
    ed->can->setText(QStringLiteral("120,456"));
    ed->cal->setValue(30);
    CajaNumero* cajas[] = {ed->ch, ed->az, ed->pro, ed->gt, ed->gs,
                           ed->gp, ed->gm, ed->gr,  ed->co, ed->fi};
    for (int i = 0; i < 10; ++i)
        cajas[i]->setValue(i + 1.25);
    ed->so->setValue(15);
    ed->po->setValue(230);
    ed->b_saveClick();

    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Nuevo Alimento guardado correctamente!"));
    const auto filas = e.filas(QStringLiteral(
        "SELECT id_mar,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gpo,gmo,gtr,col,fib,sod,pot,foto "
        "FROM alimentos"));
    QCOMPARE(filas.size(), 1);
    const QVariantList esperado = {marca,
                                   QStringLiteral("LIMON VERDE"),
                                   QStringLiteral("1 taza grande"),
                                   120.46,
                                   126,
                                   30.0,
                                   1.25,
                                   2.25,
                                   3.25,
                                   4.25,
                                   5.25,
                                   6.25,
                                   7.25,
                                   8.25,
                                   0.00925, // 9,25 mg of cholesterol, stored in grams
                                   10.25,
                                   15,
                                   230,
                                   QStringLiteral("sin_foto.jpg")};
    for (int c = 0; c < esperado.size(); ++c)
        QCOMPARE(filas[0][c].toString(), esperado[c].toString());
    QVERIFY(ed->isHidden());
    QCOMPARE(ed->result(), int(QDialog::Accepted));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Pantalla Principal"));
}

void TestAlimentos::nombreVacioNoGuarda()
{
    Entorno e;
    Tf_alim* ed = editorNuevo();
    ed->porc->setText(QStringLiteral("1 taza"));
    ed->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("Debe indicar, al menos, el Nombre del Alimento!"));
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 0);
    QCOMPARE(ed->result(), int(QDialog::Rejected));
    // Blanks and line breaks alone are no name either.
    e.dialogos.limpiar();
    ed->nom->setText(QStringLiteral(" \t\r\n "));
    ed->b_saveClick();
    QCOMPARE(e.dialogos.textos(),
             QStringList{QStringLiteral("Debe indicar, al menos, el Nombre del Alimento!")});
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 0);
    // Without a brand chosen the food is stored as SIN MARCA (id_mar 0).
    ed->nom->setText(QStringLiteral("Sin marca"));
    ed->b_saveClick();
    QCOMPARE(e.valor(QStringLiteral("SELECT id_mar FROM alimentos")).toInt(), 0);
}

void TestAlimentos::agregarMarcaRepiteActivacion()
{
    Entorno e;
    e.alimento(QStringLiteral("A"), 100, 1);
    Tf_alim* ed = editorNuevo();
    QCOMPARE(ed->id->asInteger(), 2);
    QTemporaryDir origen;
    e.dialogos.archivos << foto(origen.path() + '/', QStringLiteral("x.jpg"), {20, 10});
    ed->nom->setText(QStringLiteral("Pera"));
    ed->cfotoClick();
    const QString elegida = f_main->fotoCompartida.arch_foto;
    QVERIFY(elegida != QStringLiteral("sin_foto.jpg"));
    e.alimento(QStringLiteral("B"), 100, 1); // another food saved meanwhile
    e.dialogos.alMostrar = [](QDialog*) {
        f_marc->mnom->setText(QStringLiteral("Nueva Marca"));
        f_marc->b_newClick();
    };
    ed->b_maddClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(e.dialogos.ventanas.first(), static_cast<QDialog*>(f_marc.data()));
    QCOMPARE(f_marc->parentWidget(), ed);
    QVERIFY(ed->qmarcas->locate(QStringLiteral("mnom"), QStringLiteral("NUEVA MARCA")));
    QCOMPARE(ed->id->asInteger(), 3);
    // The photo chosen before the brands window opened is still the food's.
    QCOMPARE(f_main->fotoCompartida.arch_foto, elegida);
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Nuevo Alimento"));
    ed->b_saveClick();
    QCOMPARE(e.valor(QStringLiteral("SELECT foto FROM alimentos WHERE anom='PERA'")).toString(),
             elegida);
}

void TestAlimentos::cajaMarca_data()
{
    QTest::addColumn<int>("idmInicial"); // index into the brands made by the test, -1 for none
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("guardar"); // Save pressed with the text still in the box
    QTest::addColumn<int>("idmFinal");
    QTest::addColumn<QString>("textoFinal");
    QTest::addColumn<QString>("mensaje"); // how the message starts; empty for none
    const QString ninguna = QStringLiteral("No hay ninguna Marca que contenga \"");
    QTest::newRow("marca escrita") << -1 << "LECHERA" << false << 1 << "LECHERA"
                                   << "";
    QTest::newRow("cambia de marca") << 0 << "LECHERA" << false << 1 << "LECHERA"
                                     << "";
    QTest::newRow("parte de una sola, acentos aparte") << -1 << "léch" << false << 1 << "LECHERA"
                                                       << "";
    QTest::newRow("parte de una sola, al guardar") << -1 << "sur" << true << 2 << "SUR"
                                                   << "";
    QTest::newRow("sin coincidencia, sin marca")
        << -1 << "NADA" << false << -1 << "SIN MARCA" << ninguna + "NADA\".";
    QTest::newRow("sin coincidencia no guarda")
        << 0 << "NADA" << true << 0 << "ANDINA" << ninguna + "NADA\".";
    QTest::newRow("parte de varias") << -1 << "r" << false << -1 << "SIN MARCA"
                                     << "Hay 3 Marcas que contienen \"r\": elija una de la lista.";
    QTest::newRow("vacía vuelve a la suya") << 0 << "" << false << 0 << "ANDINA"
                                            << "";
    QTest::newRow("vacía guarda sin marca") << -1 << "" << true << -1 << "SIN MARCA"
                                            << "";
    QTest::newRow("homónima conserva la elegida") << 3 << "ANDINA" << false << 3 << "ANDINA"
                                                  << "";
}

// The brand box always ends naming a brand the food list shows: a whole name, the only brand
// holding what is typed, or the brand chosen before (SIN MARCA, key 0, for a new food); what
// names no single brand is refused with a message, never silently dropped.
void TestAlimentos::cajaMarca()
{
    QFETCH(int, idmInicial);
    QFETCH(QString, texto);
    QFETCH(bool, guardar);
    QFETCH(int, idmFinal);
    QFETCH(QString, textoFinal);
    QFETCH(QString, mensaje);
    Entorno e;
    const QList<int> marcas = {e.marca(QStringLiteral("ANDINA")),
                               e.marca(QStringLiteral("LECHERA")), e.marca(QStringLiteral("SUR")),
                               e.marca(QStringLiteral("ANDINA"))};
    auto clave = [&](int i) { return i < 0 ? 0 : marcas.at(i); };
    Tf_alim* ed = editorNuevo();
    QCOMPARE(ed->lst_marcas->currentText(), QStringLiteral("SIN MARCA"));
    ed->idm->setValue(clave(idmInicial));
    ed->nom->setText(QStringLiteral("Pera"));
    ed->lst_marcas->setEditText(texto);
    if (guardar)
        ed->b_saveClick();
    else
        ed->lst_marcasEditingDone();
    QCOMPARE(ed->idm->asInteger(), clave(idmFinal));
    QCOMPARE(ed->lst_marcas->currentText(), textoFinal);
    if (mensaje.isEmpty()) {
        QCOMPARE(e.dialogos.textos(), guardar ? QStringList{"Nuevo Alimento guardado "
                                                            "correctamente!"}
                                              : QStringList{});
    } else {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QVERIFY2(e.dialogos.ultimo().startsWith(mensaje), qPrintable(e.dialogos.ultimo()));
    }
    const bool guardado = guardar && mensaje.isEmpty();
    QCOMPARE(e.filas(QStringLiteral("SELECT id_mar FROM alimentos")),
             guardado ? QList<QVariantList>{{clave(idmFinal)}} : QList<QVariantList>{});
    // What is saved is listed, under the brand the box showed.
    if (guardado) {
        Tf_lst* l = listaAbierta();
        QCOMPARE(nombresListados(), QStringList{"PERA"});
        QCOMPARE(l->lista->modelo()->texto(0, 3), textoFinal);
    }
}

void TestAlimentos::nombresRarosSeGuardanYNombranFotos_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("comillas") << "Pan 'casero'; DROP TABLE alimentos;--"
                              << "PAN 'CASERO'; DROP TABLE ALIMENTOS;--"
                              << "pan_'casero';_drop_table_alimentos;--.jpg";
    // In the file name letters become lower case, and blanks, double quotes, slashes, backslashes
    // and colons become underscores; percent signs, single quotes, semicolons and dots stay. Here
    // the blank and the opening quote give the two underscores after leche, and the closing quote
    // the one after the percent sign.
    QTest::newRow("comillas dobles y porcentaje") << "Leche \"50%\""
                                                  << "LECHE \"50%\""
                                                  << "leche__50%_.jpg";
    // With the separators replaced, what looked like a path is a single file name, so the photo
    // stays inside pics.
    QTest::newRow("barras y dos puntos") << "../../a\\b:c"
                                         << "../../A\\B:C"
                                         << ".._.._a_b_c.jpg";
    // Two dots plus the extension make a name that begins with a dot, which Unix treats as hidden;
    // the count of files in the test therefore asks for hidden ones too.
    QTest::newRow("solo puntos") << ".."
                                 << ".."
                                 << "...jpg";
    QTest::newRow("100 caracteres")
        << QString(100, 'z') << QString(100, 'Z') << QString(100, 'z') + ".jpg";
}

void TestAlimentos::nombresRarosSeGuardanYNombranFotos()
{
    QFETCH(QString, nombre);
    QFETCH(QString, guardado);
    QFETCH(QString, archivo);
    Entorno e;
    QTemporaryDir origen;
    // Queues the file that cfotoClick will receive as the user's choice. It lies in a folder of
    // its own, so finding the photo in pics shows that it was written there.
    e.dialogos.archivos << foto(origen.path() + '/', QStringLiteral("x.png"), {20, 10});
    Tf_alim* ed = editorNuevo();
    ed->nom->setText(nombre);
    ed->cfotoClick();
    const QString pics = e.carpeta() + QStringLiteral("pics/");
    QCOMPARE(f_main->fotoCompartida.arch_foto, archivo);
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Se graba en: ") + pics + archivo);
    QCOMPARE(e.dialogos.dialogosArchivo.last(),
             QStringLiteral("Archivo de Imagen para usar como Foto"));
    QVERIFY(QFile::exists(pics + archivo));
    // The new photo is one of three files in the folder; a leftover or second copy would raise the
    // count.
    QCOMPARE(QDir(pics).entryList(QDir::Files | QDir::Hidden).size(), 3);
    ed->b_saveClick();
    // The SQL inside the first name comes back as plain text: the table is still there and holds
    // one row, changed only in case.
    QCOMPARE(e.filas(QStringLiteral("SELECT anom,foto FROM alimentos")),
             (QList<QVariantList>{{guardado, archivo}}));
}

void TestAlimentos::clicEnFotoEImprimir()
{
    Entorno e;
    Tf_alim* ed = editorNuevo();
    ed->timgClick();
    QVERIFY(e.dialogos.ventanas.isEmpty());
    ed->b_impClick();
    QCOMPARE(e.dialogos.textos(), QStringList{QStringLiteral("NO Disponible en esta Versión")});

    // A saved food opens the viewer on its current photo, also one just chosen.
    ed->close();
    QTemporaryDir origen;
    e.dialogos.archivos << foto(origen.path() + '/', QStringLiteral("x.jpg"), {600, 500});
    ed = editorDe(e.alimento(QStringLiteral("PERA"), 100, 50));
    ed->cfotoClick();
    QSize visto;
    e.dialogos.alMostrar = [&](QDialog*) { visto = f_vpre->foto->imagen().size(); };
    ed->timgClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(visto, QSize(600, 500));
}

void TestAlimentos::rangos_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    QTest::addColumn<double>("guardado");
    QTest::newRow("potasio de 32 bits") << "pot"
                                        << "3000000000" << false << 0.0;
    QTest::newRow("sodio de once cifras") << "sod"
                                          << "99999999999" << false << 0.0;
    QTest::newRow("proteínas de veinte cifras") << "pro"
                                                << "99999999999999999999" << false << 0.0;
    QTest::newRow("mil millones de kcal") << "cal"
                                          << "1000000000" << false << 0.0;
    QTest::newRow("cantidad negativa") << "grs"
                                       << "-1" << false << 0.0;
    QTest::newRow("grasas negativas") << "gto"
                                      << "-0,01" << false << 0.0;
    QTest::newRow("energía de más") << "ene"
                                    << "4184001" << false << 0.0;
    QTest::newRow("potasio al límite") << "pot"
                                       << "100000000" << true << 1e8;
    QTest::newRow("sodio al límite") << "sod"
                                     << "100000000" << true << 1e8;
    QTest::newRow("cantidad al límite") << "grs"
                                        << "100000" << true << 1e5;
    QTest::newRow("energía al límite") << "ene"
                                       << "4184000" << true << 4184000.0;
}

// Every number box refuses what does not fit its meaning, keeping the focus and the typed text
// to be corrected, and nothing wrapped is ever stored; values at the limits are stored as typed.
void TestAlimentos::rangos()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    QFETCH(double, guardado);
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    Tf_alim* ed = editorNuevo();
    const QHash<QString, CajaNumero*> cajas = {{"grs", ed->can}, {"ene", ed->ene}, {"cal", ed->cal},
                                               {"pro", ed->pro}, {"gto", ed->gt},  {"col", ed->co},
                                               {"sod", ed->so},  {"pot", ed->po}};
    CajaNumero* caja = cajas.value(columna);
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    ed->nom->setText(QStringLiteral("Sal"));
    ed->idm->setValue(marca);
    caja->setFocus();
    QTRY_COMPARE(caja->selectedText(), caja->text()); // entering selects the old value
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
    if (aceptado) {
        QVERIFY(e.dialogos.mensajes.isEmpty());
        QCOMPARE(caja->value(), guardado);
    } else {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QVERIFY2(e.dialogos.ultimo().startsWith(texto + QStringLiteral(" está fuera de lo ")),
                 qPrintable(e.dialogos.ultimo()));
        QTRY_VERIFY(caja->hasFocus());
        QCOMPARE(caja->text(), texto);
        QCOMPARE(caja->selectedText(), texto);
    }
    QVERIFY(ed->ene->value() >= 0);
    ed->b_saveClick();
    // A refused figure is never stored as something else: the food waits to be corrected.
    QCOMPARE(e.contar(QStringLiteral("alimentos")), aceptado ? 1 : 0);
    if (aceptado)
        QCOMPARE(e.valor(QStringLiteral("SELECT %1 FROM alimentos").arg(columna)).toDouble(),
                 guardado);
}

void TestAlimentos::cajaRechazadaNoGuarda_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("dejada");    // left with Tab (and refused) before Guardar
    QTest::addColumn<bool>("accesible"); // Guardar pressed through its accessible action
    QTest::addColumn<QString>("mensaje");
    const QString potasio = QStringLiteral("Potasio: 3000000000 está fuera de lo permitido");
    const QString kcal = QStringLiteral("Calorías: 1.000.000.000 está fuera de lo permitido");
    QTest::newRow("potasio rechazado, acción") << "po"
                                               << "3000000000" << true << true << potasio;
    QTest::newRow("potasio rechazado, clic") << "po"
                                             << "3000000000" << true << false << potasio;
    QTest::newRow("kcal con miles sin dejar, acción") << "cal"
                                                      << "1.000.000.000" << false << true << kcal;
    QTest::newRow("kcal con miles sin dejar, clic") << "cal"
                                                    << "1.000.000.000" << false << false << kcal;
}

// Guardar reached without leaving the box the usual way (an assistive tool's action, a click
// where no window manager moves the focus) stores nothing while a box holds a refused figure,
// and says which box.
void TestAlimentos::cajaRechazadaNoGuarda()
{
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(bool, dejada);
    QFETCH(bool, accesible);
    QFETCH(QString, mensaje);
    Entorno e;
    e.marca(QStringLiteral("M"));
    Tf_alim* ed = editorNuevo();
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    ed->nom->setText(QStringLiteral("Sal"));
    CajaNumero* c = caja == "po" ? ed->po : ed->cal;
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    c->selectAll();
    QTest::keyClicks(c, texto);
    if (dejada)
        QTest::keyClick(c, Qt::Key_Tab);
    QSignalSpy pulsado(ed->b_save, &QPushButton::clicked);
    if (accesible) {
        QAccessibleInterface* boton = QAccessible::queryAccessibleInterface(ed->b_save);
        QVERIFY(boton && boton->actionInterface());
        boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        QTest::mouseClick(ed->b_save, Qt::LeftButton);
    }
    QTRY_COMPARE(pulsado.count(), 1);
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 0);
    QVERIFY2(e.dialogos.ultimo().startsWith(mensaje), qPrintable(e.dialogos.ultimo()));
    QVERIFY(
        !e.dialogos.textos().contains(QStringLiteral("Nuevo Alimento guardado correctamente!")));
    QVERIFY(ed->isVisible());
    QTRY_VERIFY(c->hasFocus());
    QCOMPARE(c->text(), texto);

    // Corrected, the same Guardar stores the figure.
    c->setText(QStringLiteral("3.500"));
    ed->b_saveClick();
    QCOMPARE(e.valor(QStringLiteral("SELECT %1 FROM alimentos").arg(caja == "po" ? "pot" : "cal"))
                 .toDouble(),
             3500.0);
}

void TestAlimentos::sinCambiosSeGuardaComoEstaba_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<bool>("tecleada"); // the protein typed over before saving
    // Cholesterol 0,005 and polyunsaturates 0,035: more decimals than the boxes show.
    QTest::newRow("leche desnatada al 1 %") << "LECHE 1% GRASA" << false;
    QTest::newRow("huevo") << "HUEVO" << false;
    QTest::newRow("colesterol de 0,001") << "PURE DE PATATA" << false;
    QTest::newRow("leche con las proteínas tecleadas") << "LECHE 1% GRASA" << true;
    // Sugars, fibre and trans fat unknown: they stay unknown, not 0.
    QTest::newRow("falafel, con valores sin dato") << "FALAFEL" << false;
}

// A delivered food opened and saved is stored again as it was: only a figure the user typed is
// rounded to its box's decimals.
void TestAlimentos::sinCambiosSeGuardaComoEstaba()
{
    QFETCH(QString, alimento);
    QFETCH(bool, tecleada);
    Entorno e(db::Contenido::ConCatalogo);
    const int id =
        e.valor(QStringLiteral("SELECT id_al FROM alimentos WHERE anom='%1'").arg(alimento))
            .toInt();
    QVERIFY(id > 0);
    const QString fila = QStringLiteral("SELECT * FROM alimentos WHERE id_al=%1").arg(id);
    auto textos = [&] {
        QStringList t;
        for (const QVariant& v : e.filas(fila).value(0))
            t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return t;
    };
    QStringList esperada = textos();
    Tf_alim* ed = editorDe(id);
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    // Passing through the boxes by keyboard does not count as changing them.
    for (CajaNumero* c : {ed->can, ed->cal, ed->gp, ed->co}) {
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
    }
    ed->nom->setFocus();
    if (tecleada) {
        ed->pro->setFocus();
        QTRY_VERIFY(ed->pro->hasFocus());
        ed->pro->selectAll();
        QTest::keyClicks(ed->pro, QStringLiteral("3,456"));
        const int columna =
            e.filas(QStringLiteral("SELECT name FROM pragma_table_info('alimentos')"))
                .indexOf(QVariantList{QStringLiteral("pro")});
        QVERIFY(columna >= 0);
        esperada[columna] = QStringLiteral("3.46");
    }
    ed->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El Alimento fue Modificado correctamente!"));
    QCOMPARE(textos(), esperada);
}

// The vitamins and minerals are on the editor's second page, one box each, named in full: what a
// food holds shows there, a figure typed there is stored, and a value nobody measured stays so
// when the food is saved; reopened unchanged, the food holds no change.
void TestAlimentos::vitaminasEnSuPagina()
{
    Entorno e;
    const int id = e.alimento(QStringLiteral("NARANJA"), 100, 47, 1, QStringLiteral("100 g"));
    e.ejecutar(
        QStringLiteral("UPDATE alimentos SET calc=40, vic=53.2, fol=30 WHERE id_al=%1").arg(id));
    Tf_alim* ed = editorDe(id);
    QVERIFY(!ed->hayCambios());
    QCOMPARE(ed->paginas->count(), 2);
    QCOMPARE(ed->paginas->tabText(1), QStringLiteral("&Vitaminas y Minerales"));
    QCOMPARE(ed->m_cajasMicro.size(), nutrientes::micronutrientes().size());
    CajaNumero* calcio = ed->m_cajas[indice(Nutriente::Calcio)];
    CajaNumero* hierro = ed->m_cajas[indice(Nutriente::Hierro)];
    QCOMPARE(calcio->parentWidget(), ed->paginas->widget(1));
    QCOMPARE(calcio->accessibleName(), QStringLiteral("Calcio (mg)"));
    QCOMPARE(ed->m_cajas[indice(Nutriente::VitaminaC)]->text(), QStringLiteral("53,20"));
    ed->paginas->setCurrentIndex(1);
    hierro->setText(QStringLiteral("0,1"));
    QVERIFY(hierro->leave());
    QVERIFY(ed->hayCambios());
    ed->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El Alimento fue Modificado correctamente!"));
    QCOMPARE(e.filas(QStringLiteral("SELECT calc, hie, vic, fol, vik IS NULL, coli IS NULL FROM "
                                    "alimentos WHERE id_al=%1")
                         .arg(id)),
             (QList<QVariantList>{{40.0, 0.1, 53.2, 30.0, 1, 1}}));
}

// Renaming a measure keeps the weight it was stored with, decimals the box does not show included.
void TestAlimentos::medidaRenombradaConservaSuPeso()
{
    Entorno e;
    const int id = e.alimento(QStringLiteral("AZUCAR"), 100, 387, 1, QStringLiteral("100 g"));
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'cucharadita',4.725)")
                   .arg(id));
    Tf_alim* ed = editorDe(id);
    ed->lmed->setCurrentRow(0);
    QCOMPARE(ed->mgrs->text(), QStringLiteral("4,72"));
    ed->mnom->setText(QStringLiteral("cucharadita rasa"));
    ed->b_mcambiarClick();
    ed->b_saveClick();
    QCOMPARE(e.filas(QStringLiteral("SELECT nom, grs FROM medidas")),
             (QList<QVariantList>{{QStringLiteral("cucharadita rasa"), 4.725}}));
}

// A figure typed past the kcal range never reaches the energy as a wrapped number.
void TestAlimentos::kcalFueraDeRangoNoDesborda()
{
    Entorno e;
    const int id = e.alimento(QStringLiteral("PAN"), 100, 100, e.marca(QStringLiteral("M")));
    Tf_alim* ed = editorDe(id);
    QCOMPARE(ed->ene->asInteger(), 418);
    ed->cal->setText(QStringLiteral("1000000000"));
    // The figure is out of range, so the energy stays at that of the stored 100 kcal; 1000000
    // below is still within range and does change it.
    QCOMPARE(ed->ene->asInteger(), 418);
    ed->cal->setText(QStringLiteral("1000000"));
    QCOMPARE(ed->ene->asInteger(), 4184000);
    // The conversion also limits its own result: 1e9 kcal gives the same 4184000 as 1000000 kcal,
    // and a negative figure gives 0.
    QCOMPARE(Tf_alim::kilojulios(1e9), 4184000);
    QCOMPARE(Tf_alim::kilojulios(-5), 0);
}

void TestAlimentos::cambiosSinGuardar_data()
{
    QTest::addColumn<bool>("guardado"); // a stored food, or a new one
    QTest::addColumn<QString>("cambio");
    QTest::newRow("nuevo sin tocar") << false << "";
    QTest::newRow("nuevo, nombre") << false << "nombre";
    // Here 75 is left in the focused box, while the later confirmada row presses Return after it.
    // Both have to count as changes.
    QTest::newRow("nuevo, cifra tecleada sin confirmar") << false << "tecleada";
    QTest::newRow("nuevo, foto") << false << "foto";
    QTest::newRow("guardado sin tocar") << true << "";
    // An edit that ends with the stored text is no change, so Esc may close the editor.
    QTest::newRow("guardado, el mismo nombre otra vez") << true << "mismo nombre";
    QTest::newRow("guardado, porción") << true << "porcion";
    QTest::newRow("guardado, cifra confirmada") << true << "confirmada";
    QTest::newRow("guardado, marca") << true << "marca";
    QTest::newRow("guardado, foto") << true << "foto";
}

// Esc and the close box never close an editor holding changes without asking (No keeps the
// work), and a save leaves nothing to ask about. Without changes both close it at once.
void TestAlimentos::cambiosSinGuardar()
{
    QFETCH(bool, guardado);
    QFETCH(QString, cambio);
    Entorno e;
    const int marca = e.marca(QStringLiteral("ANDINA"));
    e.marca(QStringLiteral("SUR"));
    const int id = e.alimento(QStringLiteral("PERA"), 100, 50, marca, QStringLiteral("1 unidad"));
    Tf_alim* ed = guardado ? editorDe(id) : editorNuevo();
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    QTemporaryDir origen;
    if (cambio == "nombre") {
        ed->nom->setText(QStringLiteral("Pera de agua"));
    } else if (cambio == "mismo nombre") {
        ed->nom->setText(QStringLiteral("PERA"));
    } else if (cambio == "porcion") {
        ed->porc->setText(QStringLiteral("2 unidades"));
    } else if (cambio == "tecleada" || cambio == "confirmada") {
        ed->cal->setFocus();
        QTRY_COMPARE(ed->cal->selectedText(), ed->cal->text());
        QTest::keyClicks(ed->cal, QStringLiteral("75"));
        if (cambio == "confirmada")
            QTest::keyClick(ed->cal, Qt::Key_Return);
    } else if (cambio == "marca") {
        ed->lst_marcas->setCurrentIndex(1); // SUR
        ed->lst_marcasSelect();
    } else if (cambio == "foto") {
        e.dialogos.archivos << foto(origen.path() + '/', QStringLiteral("x.png"), {20, 10});
        ed->nom->setText(ed->nom->text()); // the photo is named after the food
        ed->cfotoClick();
    }
    const bool hayCambios = !cambio.isEmpty() && cambio != "mismo nombre";
    // Esc asks as the close box does; the unscripted answer, No, keeps the work.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(ed->isVisible(), hayCambios);
    QCOMPARE(e.dialogos.preguntas.size(), hayCambios ? 1 : 0);
    if (!hayCambios)
        return;
    e.dialogos.preguntas.clear();

    ed->close();
    QVERIFY(ed->isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas.last().texto,
             QStringLiteral("Hay cambios sin guardar.\r¿Descartar los cambios?"));
    if (cambio == "tecleada") {
        QCOMPARE(ed->cal->text(), QStringLiteral("75"));
        e.dialogos.respuestas << true;
        ed->close();
    } else {
        ed->nom->setText(QStringLiteral("Pera"));
        ed->b_saveClick();
        QVERIFY(!ed->hayCambios());
    }
    QVERIFY(!ed->isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), cambio == "tecleada" ? 2 : 1);
}

// The editor lists the food's measures; adding, renaming and removing one is unsaved work until
// the food is saved, and then all of it is stored.
void TestAlimentos::medidasAgregarCambiarQuitar()
{
    Entorno e;
    const int id = e.alimento(QStringLiteral("PAN"), 100, 265, 1, QStringLiteral("100 g"));
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'unidad',60),"
                              "(%1,'rebanada',30)")
                   .arg(id));
    // The key is kept to show at the end that renaming a measure changes its row and does not make
    // a new one.
    const int rebanada =
        e.valor(QStringLiteral("SELECT id_med FROM medidas WHERE nom='rebanada'")).toInt();
    Tf_alim* ed = editorDe(id);
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    const auto listadas = [ed] {
        QStringList textos;
        for (int i = 0; i < ed->lmed->count(); ++i)
            textos << ed->lmed->item(i)->text();
        return textos;
    };
    // rebanada comes first although it was inserted second; the row numbers used below refer to
    // this order.
    QCOMPARE(listadas(), (QStringList{"rebanada (30 g)", "unidad (60 g)"}));
    QVERIFY(!ed->hayCambios());

    ed->mnom->setText(QStringLiteral("Taza"));
    ed->mgrs->setText(QStringLiteral("45,5"));
    ed->b_madd_medClick();
    QVERIFY(ed->hayCambios());
    // Selecting a line loads its name and weight into the boxes, and b_mcambiarClick then writes
    // them back to that line.
    ed->lmed->setCurrentRow(0);
    QCOMPARE(ed->mnom->text(), QStringLiteral("rebanada"));
    QCOMPARE(ed->mgrs->value(), 30.0);
    ed->mnom->setText(QStringLiteral("rebanada fina"));
    ed->mgrs->setText(QStringLiteral("25"));
    ed->b_mcambiarClick();
    // Row 1 is still unidad, because the new taza was added at the end.
    ed->lmed->setCurrentRow(1);
    ed->b_mquitarClick();
    // Names are put in lower case, and the weight shows a decimal comma only where it is needed:
    // 45,5 but 25.
    QCOMPARE(listadas(), (QStringList{"rebanada fina (25 g)", "taza (45,5 g)"}));
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // Nothing is written before the food is saved, and Esc keeps the work.
    QCOMPARE(e.contar(QStringLiteral("medidas")), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(ed->isVisible());

    ed->b_saveClick();
    QVERIFY(!ed->hayCambios());
    QVERIFY(!ed->isVisible());
    // unidad is gone and rebanada has kept its key. The new measure gets the next key, rebanada +
    // 1, which holds because rebanada was the last measure inserted before it.
    QCOMPARE(
        e.filas(QStringLiteral("SELECT id_med, nom, grs FROM medidas ORDER BY grs")),
        (QList<QVariantList>{{rebanada, "rebanada fina", 25.0}, {rebanada + 1, "taza", 45.5}}));
}

void TestAlimentos::medidaRechazada_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin nombre") << "  "
                                << "5"
                                << "Indique el Nombre de la Medida";
    QTest::newRow("peso cero") << "taza"
                               << "0"
                               << "Indique el Peso de la Medida";
    QTest::newRow("peso negativo") << "taza"
                                   << "-1"
                                   << "-1 está fuera de lo permitido";
    QTest::newRow("peso de más") << "taza"
                                 << "100000,01"
                                 << "100000,01 está fuera de lo permitido";
    QTest::newRow("no es un número") << "taza"
                                     << "1,2,3"
                                     << "1,2,3 is not a valid number";
}

// A measure needs a name and a weight within the range every weight of a food has; a refused
// one is not added and nothing counts as changed.
void TestAlimentos::medidaRechazada()
{
    QFETCH(QString, nombre);
    QFETCH(QString, peso);
    QFETCH(QString, mensaje);
    Entorno e;
    const int id = e.alimento(QStringLiteral("PAN"), 100, 265);
    Tf_alim* ed = editorDe(id);
    ed->mnom->setText(nombre);
    ed->mgrs->setText(peso);
    ed->b_madd_medClick();
    QCOMPARE(ed->lmed->count(), 0);
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QVERIFY2(e.dialogos.ultimo().contains(mensaje), qPrintable(e.dialogos.ultimo()));
    ed->b_saveClick();
    QCOMPARE(e.contar(QStringLiteral("medidas")), 0);
}

void TestAlimentos::abrirAlimentoLlenaCadaCaja()
{
    Entorno e;
    e.marca(QStringLiteral("ZETA"));
    const int marca = e.marca(QStringLiteral("ANDINA"));
    e.ejecutar(
        QStringLiteral(
            "INSERT INTO "
            "alimentos(id_al,id_mar,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gpo,gmo,gtr,"
            "col,fib,sod,pot,foto) VALUES(7,%1,'MANZANA','1 unidad',1234.5,1,100,1.111,2.225,3,4,5,"
            "6,7,8,9,10,11,12,'manzana.jpg')")
            .arg(marca));
    foto(e.carpeta() + QStringLiteral("pics/"), QStringLiteral("manzana.jpg"), {30, 20});
    Tf_lst* l = listaAbierta();
    QStringList textos;
    QList<double> valores;
    QSize imagen;
    QString cabecera, boton;
    e.dialogos.alMostrar = [&](QDialog*) {
        Tf_alim* ed = f_alim;
        cabecera = ed->ainfo->text();
        boton = ed->b_save->text();
        textos << ed->nom->text() << ed->lst_marcas->currentText() << ed->porc->text();
        for (CajaNumero* c :
             {ed->id, ed->idm, ed->can, ed->ene, ed->cal, ed->ch, ed->az, ed->pro, ed->gt, ed->gs,
              ed->gp, ed->gm, ed->gr, ed->co, ed->fi, ed->so, ed->po})
            valores << c->value();
        textos << ed->can->text() << ed->ch->text();
        imagen = ed->timg->imagen().size();
    };
    l->listaDblClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(f_alim->parentWidget(), l);
    QCOMPARE(cabecera, QStringLiteral("Viendo Alimento Seleccionado"));
    QCOMPARE(boton, QStringLiteral("Editar"));
    QCOMPARE(textos, (QStringList{"MANZANA", "ANDINA", "1 unidad", "1.234,50", "1,11"}));
    // The stored energy (1) gives way to the one derived from the kcal; 2.225 shows as 2,22; the
    // cholesterol's 9 g show as 9.000 mg.
    const QList<double> esperados = {7, double(marca), 1234.5, 418, 100, 1.11, 2.22, 3, 4, 5, 6, 7,
                                     8, 9000,          10,     11,  12};
    QCOMPARE(valores, esperados);
    QCOMPARE(f_main->fotoCompartida.dir_fotos, e.carpeta() + QStringLiteral("pics/"));
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("manzana.jpg"));
    QCOMPARE(imagen, QSize(30, 20));
    QVERIFY(e.dialogos.errores.isEmpty());
}

// The editor reads the food as stored when it opens, not the copy the list read earlier.
void TestAlimentos::colesterolEnMiligramos_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<QString>("tecleado"); // empty: the food saved as it was opened
    QTest::addColumn<double>("gramos");
    // LECHE 1% GRASA holds 5 mg: two decimals of a gram showed it as 0,00 and saved it so.
    QTest::newRow("leche sin cambios") << "LECHE 1% GRASA" << QString() << -1.0;
    QTest::newRow("huevo sin cambios") << "HUEVO" << QString() << -1.0;
    QTest::newRow("5 mg") << "LECHE 1% GRASA"
                          << "5" << 0.005;
    QTest::newRow("medio mg") << "HUEVO"
                              << "372,5" << 0.3725;
    QTest::newRow("al límite") << "HUEVO"
                               << "100000000" << 100000.0;
}

// The cholesterol a food keeps in grams is read and typed in mg, as the planner's totals show it:
// a value left alone goes back exactly as stored, a typed one is its mg over a thousand.
void TestAlimentos::colesterolEnMiligramos()
{
    QFETCH(QString, alimento);
    QFETCH(QString, tecleado);
    QFETCH(double, gramos);
    Entorno e(db::Contenido::ConCatalogo);
    const auto leido =
        e.filas(QStringLiteral("SELECT id_al, col FROM alimentos WHERE anom = '%1'").arg(alimento));
    QCOMPARE(leido.size(), 1);
    const int id = leido[0][0].toInt();
    const double guardado = leido[0][1].toDouble();
    QVERIFY(guardado > 0);
    Tf_alim* ed = editorDe(id);
    QCOMPARE(ed->co->value(), guardado * 1000);
    QCOMPARE(ed->co->text(), fmt::formatFloat(QStringLiteral("#,0.00"), guardado * 1000));
    // The unit written right of the box.
    auto* tabla = qobject_cast<QGridLayout*>(ed->co->parentWidget()->layout());
    QVERIFY(tabla);
    int fila = 0, columna = 0, alto = 0, ancho = 0;
    tabla->getItemPosition(tabla->indexOf(ed->co), &fila, &columna, &alto, &ancho);
    auto* unidad = qobject_cast<QLabel*>(tabla->itemAtPosition(fila, columna + 1)->widget());
    QVERIFY(unidad);
    QCOMPARE(unidad->text(), QStringLiteral("mg"));
    if (!tecleado.isEmpty()) {
        ed->co->setText(tecleado);
        QVERIFY(ed->co->leave());
    }
    ed->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El Alimento fue Modificado correctamente!"));
    QCOMPARE(
        e.valor(QStringLiteral("SELECT col FROM alimentos WHERE id_al = %1").arg(id)).toDouble(),
        tecleado.isEmpty() ? guardado : gramos);
}

// The editor reads the food as stored when it opens, not the copy the list read earlier.
void TestAlimentos::abrirLeeElAlimentoGuardado()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    e.alimento(QStringLiteral("PERA"), 100, 50, marca);
    Tf_lst* l = listaAbierta();
    // Changes the row after the list has read it, so the list still holds PERA with 50 kcal when
    // the double click comes.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET anom='PERA ASIATICA', cal=60, pot=321"));
    QString nombre;
    double kcal = 0, potasio = 0;
    e.dialogos.alMostrar = [&](QDialog*) {
        nombre = f_alim->nom->text();
        kcal = f_alim->cal->value();
        potasio = f_alim->po->value();
    };
    l->listaDblClick();
    QCOMPARE(nombre, QStringLiteral("PERA ASIATICA"));
    QCOMPARE(kcal, 60.0);
    QCOMPARE(potasio, 321.0);
}

// Every opening makes a new list; a closed one goes with its rows instead of piling up.
void TestAlimentos::listaCerradaSeVa()
{
    Entorno e;
    e.alimento(QStringLiteral("PERA"), 100, 50, e.marca(QStringLiteral("M")));
    // A QPointer turns null by itself when its object is destroyed, which is how the test sees the
    // list go.
    QPointer<Tf_lst> abierta;
    e.dialogos.alMostrar = [&](QDialog* d) { abierta = qobject_cast<Tf_lst*>(d); };
    f_main->m_lstaliClick();
    QVERIFY(abierta);
    QCOMPARE(abierta->acan->text(), QStringLiteral("1"));
    // The list may be destroyed only when the event loop runs, hence a check that waits.
    QTRY_VERIFY(abierta.isNull());
    // A food saved afterwards from the main menu's editor has no list to reload.
    e.dialogos.alMostrar = [](QDialog*) {
        f_alim->nom->setText(QStringLiteral("Kiwi"));
        f_alim->b_saveClick();
    };
    f_main->m_nvoaliClick();
    QVERIFY(e.dialogos.errores.isEmpty());
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 2);
}

void TestAlimentos::fotoFaltanteNoImpideAbrirNiGuardar()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    const int id = e.alimento(QStringLiteral("PERA"), 100, 50, marca);
    // No file of this name was written, so the food points to a missing photo.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET foto='perdida.jpg'"));
    Tf_lst* l = listaAbierta();
    QImage mostrada;
    e.dialogos.alMostrar = [&](QDialog*) {
        mostrada = f_alim->timg->imagen();
        f_alim->porc->setText(QStringLiteral("1 Unidad"));
        f_alim->b_saveClick();
    };
    l->listaDblClick();
    QVERIFY(e.dialogos.errores.isEmpty());
    QCOMPARE(mostrada, fotos::imagenSinFoto());
    // The stored file name must survive: saving while the default picture is displayed may not
    // replace perdida.jpg with the default's name.
    QCOMPARE(
        e.filas(QStringLiteral("SELECT id_al,porc,foto FROM alimentos")),
        (QList<QVariantList>{{id, QStringLiteral("1 unidad"), QStringLiteral("perdida.jpg")}}));
}

void TestAlimentos::editarRecargaListaYSelecciona()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    for (const char* n : {"MANGO", "MANZANA", "PERA", "UVA"})
        e.alimento(QString::fromLatin1(n), 100, 10, marca);
    f_main->m_lstaliClick(); // the menu opens the list; a second one is driven below
    Tf_lst* l = listaAbierta();
    l->xnom->setText(QStringLiteral("man"));
    QCOMPARE(l->acan->text(), QStringLiteral("2"));
    // The filter leaves MANGO and MANZANA, and records count from 0, so 1 is MANZANA.
    l->qlista->setRecNo(1); // MANZANA
    const int id = l->qlista->fieldByName(QStringLiteral("id_al")).asInteger();
    e.dialogos.alMostrar = [](QDialog*) {
        f_alim->nom->setText(QStringLiteral("Zapallo Ámbar"));
        f_alim->b_saveClick();
    };
    l->listaDblClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El Alimento fue Modificado correctamente!"));
    // The filter has to be dropped, since the new name does not contain man and the edited food
    // would be missing from the list.
    QVERIFY(l->xnom->text().isEmpty());
    QCOMPARE(l->acan->text(), QStringLiteral("4"));
    QCOMPARE(nombresListados(), (QStringList{"MANGO", "PERA", "UVA", "ZAPALLO AMBAR"}));
    // The list finds the food again by its id and not by its old position: it was record 1 and is
    // now the last of four, row 3.
    QCOMPARE(l->qlista->fieldByName(QStringLiteral("id_al")).asInteger(), id);
    QCOMPARE(l->lista->currentIndex().row(), 3);
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Gestionando Alimentos"));
}

void TestAlimentos::nuevoDesdeLaLista()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    Tf_lst* l = listaAbierta();
    QVERIFY(!l->b_del->isEnabled());
    l->listaDblClick(); // an empty list opens nothing
    QVERIFY(e.dialogos.ventanas.isEmpty());
    // A QCOMPARE that fails in here returns from the lambda alone, but the test is still marked as
    // failed.
    e.dialogos.alMostrar = [marca](QDialog*) {
        QCOMPARE(f_alim->ainfo->text(), Tf_alim::kModoNuevo);
        f_alim->nom->setText(QStringLiteral("kiwi"));
        // Without a brand the food would be saved but never listed, and the checks below would
        // find an empty list.
        f_alim->idm->setValue(marca);
        f_alim->b_saveClick();
    };
    l->b_newClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(nombresListados(), QStringList{"KIWI"});
    QCOMPARE(l->acan->text(), QStringLiteral("1"));
    // The button was disabled while the list was empty; the reload after the save enables it.
    QVERIFY(l->b_del->isEnabled());
}

void TestAlimentos::filtroPorNombreYCuenta_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("nombres");
    // The leading blank is ignored and the piece may stand anywhere in a name, which is why SALIMO
    // is found. The result is in name order.
    QTest::newRow("trozo en medio") << " lim" << QStringList{"LIMA", "LIMON VERDE", "SALIMO"};
    QTest::newRow("acento plegado") << "limón" << QStringList{"LIMON VERDE"};
    // Each word has to occur, in whatever order and with any number of blanks between: verde and
    // lim are both in LIMON VERDE.
    QTest::newRow("palabras en otro orden") << "verde  LIM" << QStringList{"LIMON VERDE"};
    QTest::newRow("una palabra que falta") << "limon rojo" << QStringList{};
    // In SQL LIKE a percent sign matches any text, so taken that way it would list all four foods.
    QTest::newRow("porcentaje no es comodín") << "%" << QStringList{};
    // As a LIKE pattern the underscore would match one character, and a_i would find the ALI in
    // SALIMO.
    QTest::newRow("guion bajo no es comodín") << "a_i" << QStringList{};
    QTest::newRow("comilla") << "'" << QStringList{};
}

void TestAlimentos::filtroPorNombreYCuenta()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, nombres);
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    for (const char* n : {"PAN", "LIMON VERDE", "SALIMO", "LIMA"})
        e.alimento(QString::fromLatin1(n), 100, 10, marca);
    Tf_lst* l = listaAbierta();
    QCOMPARE(l->acan->text(), QStringLiteral("4"));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Gestionando Alimentos"));
    l->xnom->setText(filtro);
    QCOMPARE(nombresListados(), nombres);
    QCOMPARE(l->acan->text(), QString::number(nombres.size()));
    QVERIFY(l->b_del->isEnabled()); // a filter leaves "Eliminar" as it was
    l->xnom->clear();
    QCOMPARE(l->acan->text(), QStringLiteral("4"));
}

void TestAlimentos::filtroPorMarcaYMarcaInexistente()
{
    Entorno e;
    const int sur = e.marca(QStringLiteral("SUR"));
    const int andina = e.marca(QStringLiteral("ANDINA"));
    e.alimento(QStringLiteral("QUESO"), 100, 10, sur);
    e.alimento(QStringLiteral("LECHE"), 100, 10, andina);
    e.alimento(QStringLiteral("CREMA"), 100, 10, sur);
    e.alimento(QStringLiteral("HUERFANO"), 100, 10, 99);
    e.alimento(QStringLiteral("SIN MARCA"), 100, 10, 0);
    Tf_lst* l = listaAbierta();
    // Saved without a brand, a food is listed under SIN MARCA; a missing brand hides a food.
    QCOMPARE(nombresListados(), (QStringList{"CREMA", "LECHE", "QUESO", "SIN MARCA"}));
    QCOMPARE(l->lista->modelo()->texto(0, 3), QStringLiteral("SUR"));
    QCOMPARE(l->lista->modelo()->texto(3, 3), QStringLiteral("SIN MARCA"));
    QCOMPARE(l->lst_marcas->count(), 3);
    l->lst_marcas->setCurrentIndex(2); // SUR: the box lists brands by name
    l->lst_marcasSelect();
    QCOMPARE(nombresListados(), (QStringList{"CREMA", "QUESO"}));
    QCOMPARE(l->acan->text(), QStringLiteral("2"));
    // The next activation brings the whole list back.
    l->activar();
    QCOMPARE(l->acan->text(), QStringLiteral("4"));
}

// Names stored before accented letters took capitals ("PINGüINOS") show in capitals in the lists
// and the editor, and opening such a food is no change of the user's.
void TestAlimentos::nombresGuardadosSeMuestranEnMayusculas()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("LáCTEOS"));
    const int id = e.alimento(QStringLiteral("PINGüINOS"), 100, 10, marca);
    Tf_lst* l = listaAbierta();
    QCOMPARE(nombresListados(), QStringList{"PINGÜINOS"});
    QCOMPARE(l->lista->modelo()->texto(0, 3), QStringLiteral("LÁCTEOS"));
    Tf_alim* ed = editorDe(id);
    QCOMPARE(ed->nom->text(), QStringLiteral("PINGÜINOS"));
    QVERIFY(!ed->hayCambios());
    auto* marcas = new Tf_marc(f_main);
    marcas->activar();
    QCOMPARE(marcas->mlista->modelo()->texto(0, 1), QStringLiteral("LÁCTEOS"));
}

void TestAlimentos::ordenPorNutriente_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QString>("info");
    const QString ordenado = QStringLiteral("Ordenado!");
    const QString noDisponible = QStringLiteral("Nutriente NO disponible en esta versión");
    QTest::newRow("proteinas") << "PROTEINAS" << QStringList{"B", "C", "A"} << ordenado;
    QTest::newRow("calorias") << "CALORIAS" << QStringList{"C", "A", "B"} << ordenado;
    QTest::newRow("sodio, el último") << "SODIO" << QStringList{"A", "C", "B"} << ordenado;
    // A's calcium and vitamin C nobody measured: it comes last.
    QTest::newRow("calcio") << "CALCIO" << QStringList{"C", "B", "A"} << ordenado;
    QTest::newRow("vitamina c") << "VITAMINA C" << QStringList{"B", "C", "A"} << ordenado;
    QTest::newRow("vitamina b, que es la tiamina") << "VITAMINA B" << QStringList{"A", "C", "B"}
                                                   << QStringLiteral("Ordenado por Tiamina (B1)!");
    QTest::newRow("vitamina d") << "VITAMINA D" << QStringList{"A", "B", "C"} << noDisponible;
    QTest::newRow("omega9") << "OMEGA9" << QStringList{"A", "B", "C"} << noDisponible;
}

void TestAlimentos::ordenPorNutriente()
{
    QFETCH(QString, entrada);
    QFETCH(QStringList, nombres);
    QFETCH(QString, info);
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    e.ejecutar(QStringLiteral("INSERT INTO alimentos(id_mar,anom,cal,pro,sod,calc,vic,tia) VALUES"
                              "(%1,'A',20,1,300,NULL,NULL,0.9),(%1,'B',10,9,5,2,40,0.1),"
                              "(%1,'C',30,5,40,120,3.5,0.5)")
                   .arg(marca));
    Tf_lst* l = listaAbierta();
    QCOMPARE(l->lst_valor->count(), 21);
    QCOMPARE(l->lst_valor->currentIndex(), -1);
    QCOMPARE(l->vinfo->text(), QStringLiteral("..."));
    l->xnom->setText(QStringLiteral("zzz")); // a sort drops the name filter
    l->lst_valor->setCurrentIndex(l->lst_valor->findText(entrada));
    l->lst_valorSelect();
    QCOMPARE(nombresListados(), nombres);
    QCOMPARE(l->acan->text(), QStringLiteral("3"));
    QCOMPARE(l->vinfo->text(), info);
    QCOMPARE(l->xnom->text(), QStringLiteral("zzz"));
}

// Whatever the nutrient, the foods that do not know it come after every food that does.
void TestAlimentos::sinDatoAlFinalDeCadaOrden()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    const QStringList columnas = nutrientes::columnasAlimento(nutrientes::todos());
    const auto todas = [&](const char* valor) {
        return QStringList(columnas.size(), QString::fromLatin1(valor)).join(',');
    };
    e.ejecutar(QStringLiteral("INSERT INTO alimentos(id_mar,anom,%1) VALUES"
                              "(%2,'A',%3),(%2,'B',%4),(%2,'C',%5)")
                   .arg(columnas.join(','))
                   .arg(marca)
                   .arg(todas("NULL"), todas("1"), todas("2")));
    Tf_lst* l = listaAbierta();
    int ordenes = 0;
    for (int i = 0; i < l->lst_valor->count(); ++i) {
        if (!AlmacenAlimentos::ordenaPorNutriente(i))
            continue;
        ++ordenes;
        l->lst_valor->setCurrentIndex(i);
        l->lst_valorSelect();
        QVERIFY2(nombresListados() == (QStringList{"C", "B", "A"}),
                 qPrintable(l->lst_valor->itemText(i) + ": " + nombresListados().join(',')));
    }
    QVERIFY(ordenes >= 13);
    // Every nutrient column of the food nobody measured reads "s/d".
    l->lst_valor->setCurrentIndex(0);
    l->lst_valorSelect();
    const ModeloQuery* m = l->lista->modelo();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (columnas.contains(m->columnas()[c].campo))
            QCOMPARE(m->texto(2, c), kTextoSinDato);
    }
}

// A value nobody measured shows "s/d" in its box and is saved as unknown; emptying a box says
// the same of the value it held, and a figure typed over "s/d" is stored. Both carbohydrates
// show: the stored one and the available one, without the fibre.
void TestAlimentos::sinDatoEnElEditor()
{
    Entorno e(db::Contenido::ConCatalogo);
    const int id =
        e.valor(QStringLiteral("SELECT id_al FROM alimentos WHERE anom='FALAFEL'")).toInt();
    Tf_alim* ed = editorDe(id);
    ed->show();
    QVERIFY(QTest::qWaitForWindowActive(ed));
    for (CajaNumero* c : {ed->fi, ed->az, ed->gr})
        QCOMPARE(c->text(), kTextoSinDato);
    QCOMPARE(ed->ch->text(), QStringLiteral("31,84"));
    QCOMPARE(ed->disponibles->text(), kTextoSinDato);
    QVERIFY(!ed->hayCambios());

    // The fibre typed over "s/d" counts as typed; the protein's box emptied.
    ed->fi->setFocus();
    QTRY_VERIFY(ed->fi->hasFocus());
    QCOMPARE(ed->fi->text(), QString());
    QTest::keyClicks(ed->fi, QStringLiteral("4,9"));
    QCOMPARE(ed->disponibles->text(), QStringLiteral("26,94 grs"));
    ed->pro->setFocus();
    QTRY_VERIFY(ed->pro->hasFocus());
    ed->pro->selectAll();
    QTest::keyClick(ed->pro, Qt::Key_Backspace);
    ed->cal->setFocus();
    QTRY_VERIFY(ed->cal->hasFocus());
    QCOMPARE(ed->pro->text(), kTextoSinDato);
    ed->cal->selectAll();
    QTest::keyClick(ed->cal, Qt::Key_Backspace);
    // Energy nobody measured in kcal is unknown in kJ too.
    QCOMPARE(ed->ene->text(), kTextoSinDato);
    QVERIFY(ed->hayCambios());
    ed->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El Alimento fue Modificado correctamente!"));
    QCOMPARE(e.filas(QStringLiteral("SELECT fib, pro IS NULL, cal IS NULL, ene IS NULL, "
                                    "azu IS NULL, gtr IS NULL, ch FROM alimentos WHERE id_al=%1")
                         .arg(id)),
             (QList<QVariantList>{{4.9, 1, 1, 1, 1, 1, 31.84}}));
}

void TestAlimentos::celdasConSuFormato()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    e.ejecutar(
        QStringLiteral(
            "INSERT INTO alimentos(id_mar,anom,porc,grs,ene,cal,ch,azu,pro,col,gto,gsa,gpo,gmo,gtr,"
            "fib,sod,pot,calc,sel) VALUES(%1,'N','p',1234.5,5166,1234.567,1,2,3,4,5,6,7,8,9.999,10,"
            "1500,25,1234.5,0.006)")
            .arg(marca));
    Tf_lst* l = listaAbierta();
    QStringList celdas;
    for (int c = 0; c < l->lista->modelo()->columnCount(); ++c)
        celdas << l->lista->modelo()->texto(0, c);
    // Cholesterol, stored as 4 g, reads 4.000 mg. The vitamins and minerals follow, in the order
    // of the nutrient table; a value nobody measured never shows as 0.
    const QStringList esperadas = {"1",        "N",        "p",    "M",    "1.234,50",
                                   "5166",     "1.234,57", "1,00", "2,00", "3,00",
                                   "4.000,00", "5,00",     "6,00", "7,00", "8,00",
                                   "10,00",    "10,00",    "1500", "25",   "1.234,50"};
    QCOMPARE(celdas.size(), esperadas.size() + nutrientes::micronutrientes().size() - 1);
    QCOMPARE(celdas.mid(0, esperadas.size()), esperadas);
    const int selenio =
        esperadas.size() - 1 + indice(Nutriente::Selenio) - indice(kPrimerMicronutriente);
    QCOMPARE(celdas[selenio], QStringLiteral("0,01"));
    for (int c = esperadas.size(); c < celdas.size(); ++c) {
        if (c != selenio)
            QVERIFY2(!celdas[c].contains(QLatin1Char('0')), qPrintable(celdas[c]));
    }
    QCOMPARE(l->lista->modelo()->headerData(19, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("CALC mg"));
    QCOMPARE(l->lista->modelo()->headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("COL mg"));
}

// The list draws its cells itself to repaint quickly; what it draws is what the style draws, pixel
// for pixel: colours of their own, bold, numbers to the right, long names cut with "…", the
// selected row with its focus, and again once the texts are known.
void TestAlimentos::celdasDibujadasComoElEstilo()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("MARCA DE NOMBRE MUY LARGO"));
    e.alimento(QStringLiteral("PAN"), 100, 10, marca, QStringLiteral("1 rebanada"));
    e.alimento(QStringLiteral("ALIMENTO DE NOMBRE DEMASIADO LARGO PARA SU COLUMNA"), 1234.5, 884,
               marca, QStringLiteral("100 g"), 3699);
    e.alimento(QStringLiteral("LIMON"), 58, 29, marca);
    Tf_lst* l = listaAbierta();
    l->resize(840, 300);
    l->show();
    l->lista->setFocus();
    // Picks the second row, so that a selected row lies between two ordinary ones in the picture.
    l->qlista->setRecNo(1);
    const auto dibujo = [l] {
        // Lets pending layout and painting finish, so that the grab shows the settled view.
        QApplication::processEvents();
        return l->lista->viewport()->grab().toImage();
    };
    const QImage propio = dibujo();
    // The second drawing can use texts laid out by the first one and must not differ from it.
    QCOMPARE(dibujo(), propio);
    // Qt's standard delegate makes the same view paint through the style, which gives the
    // reference picture. Size, font and selection have to stay untouched between the two grabs, as
    // they are compared pixel by pixel.
    l->lista->setItemDelegate(new QStyledItemDelegate(l->lista));
    QCOMPARE(dibujo(), propio);
}

// The grid keeps the texts it has laid out and shortened, and starts afresh once it holds a few
// thousand. Paging through thousands of names too wide for their column crosses that point many
// times, mid-cell too; the drawing must stay the style's throughout.
void TestAlimentos::celdasRecortadasMasAllaDeLoGuardado()
{
    Entorno e;
    e.catalogoGrande(6000, 5);
    Tf_lst* l = listaAbierta();
    l->resize(840, 300);
    l->show();
    l->lista->setColumnWidth(1, 60);
    QApplication::processEvents();
    // With the view at the top this is the index of the last visible row. Used as the step, it
    // makes each page begin with the row that ended the one before, so no name is skipped. rowAt
    // gives -1 where there is no row, which the next check rules out before the loop relies on it.
    const int porPagina = l->lista->rowAt(l->lista->viewport()->height() - 1);
    QVERIFY(porPagina > 3);
    for (int fila = 0; fila < l->qlista->recordCount(); fila += porPagina) {
        l->lista->scrollTo(l->lista->model()->index(fila, 1), QAbstractItemView::PositionAtTop);
        // repaint draws at once, whereas update could merge several requests and leave pages
        // undrawn.
        l->lista->viewport()->repaint();
    }
    const QImage propio = l->lista->viewport()->grab().toImage();
    l->lista->setItemDelegate(new QStyledItemDelegate(l->lista));
    QCOMPARE(l->lista->viewport()->grab().toImage(), propio);
}

void TestAlimentos::cabeceraMedidaComoLaDelEstilo()
{
    // The grid keeps its titles' sizes; they stay those a plain header measures, also after the
    // header's font changes.
    Entorno e;
    e.alimento(QStringLiteral("PAN"), 100, 10, e.marca(QStringLiteral("M")));
    Tf_lst* l = listaAbierta();
    QHeaderView* propia = l->lista->horizontalHeader();
    // A standard header on the same model supplies the sizes to compare with; it never needs to be
    // shown.
    QHeaderView plana(Qt::Horizontal);
    plana.setModel(l->lista->model());
    const auto igualesALaPlana = [&] {
        for (int i = 0; i < plana.count(); ++i)
            if (propia->sectionSizeHint(i) != plana.sectionSizeHint(i))
                return false;
        return propia->sizeHint().height() == plana.sizeHint().height();
    };
    QVERIFY(igualesALaPlana());
    l->xnom->setText(QStringLiteral("pan")); // the rows replaced: the header measures again
    QVERIFY(igualesALaPlana());
    QFont grande = propia->font();
    // Doubling the size makes measurements kept from the old font clearly wrong. Both headers get
    // the same font, or they would differ for that reason alone.
    grande.setPointSize(grande.pointSize() * 2);
    propia->setFont(grande);
    plana.setFont(grande);
    QVERIFY(igualesALaPlana());
}

void TestAlimentos::eliminarNoDisponible()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    e.alimento(QStringLiteral("PAN"), 100, 10, marca);
    Tf_lst* l = listaAbierta();
    QVERIFY(l->b_del->isEnabled());
    l->b_delClick();
    QCOMPARE(e.dialogos.textos(), QStringList{QStringLiteral("NO Disponible en esta Versión")});
    // The button is enabled but leads only to the notice, so the food must still be stored.
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 1);
}

// QTEST_MAIN supplies the program's main function. The moc file is included after it because the
// class with Q_OBJECT is declared in a .cpp and its generated code needs that declaration first.
QTEST_MAIN(TestAlimentos)
#include "test_alimentos.moc"
