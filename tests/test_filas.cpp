// The ground under every list: the compact row storage, the cursor, the transaction guard.

#include "database/cursor.h"
#include "database/directo.h"
#include "database/filas.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace
{

// An in-memory database for the length of a test.
class Memoria
{
public:
    // SQLite gives each connection opened on ":memory:" a database of its own, so tests never see
    // each other's tables.
    Memoria() { sqlite3_open(":memory:", &m_h); }
    // SQLite refuses to close a connection that still has unfinalized statements. Transaction
    // guards declared after the Memoria are destroyed before it, so they end while the handle is
    // still open.
    ~Memoria() { sqlite3_close(m_h); }
    // A copy would close the same handle a second time.
    Memoria(const Memoria&) = delete;
    Memoria& operator=(const Memoria&) = delete;
    sqlite3* h() const { return m_h; }

private:
    sqlite3* m_h = nullptr;
};

// Every row the statement gives, kept compact.
void leer(sqlite3* h, const char* sql, db::FilasCompactas& filas, int columnas)
{
    sqlite3_stmt* st = nullptr;
    // QCOMPARE returns from this helper alone: on an SQL error the caller goes on with the rows it
    // had, and its own row count check has to notice.
    QCOMPARE(sqlite3_prepare_v2(h, sql, -1, &st, nullptr), SQLITE_OK);
    filas.vaciar(db::FilasCompactas::Memoria::Conservar, columnas);
    while (sqlite3_step(st) == SQLITE_ROW)
        filas.anadir(st);
    filas.ajustar();
    sqlite3_finalize(st);
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data; the
// others run once. Tests that need SQL open a Memoria of their own.
class TestFilas : public QObject
{
    Q_OBJECT
private slots:
    void valoresVuelvenComoEntraron_data();
    void valoresVuelvenComoEntraron();
    void filasReleidasEnSuSitio();
    void cursor_data();
    void cursor();
    void transaccionDeshechaSalvoConfirmada();
    void lecturaDentroDeOtraTransaccion();
};

void TestFilas::valoresVuelvenComoEntraron_data()
{
    QTest::addColumn<QString>("expresion");
    QTest::addColumn<QVariant>("esperado");
    // A default QVariant has no type, so NULL may not come back as 0 or as an empty text.
    QTest::addRow("nulo") << "NULL" << QVariant();
    // A value that passed through a double would change here: 9223372036854775807 would become
    // 9223372036854775808.
    QTest::addRow("entero mayor") << "9223372036854775807"
                                  << QVariant(std::numeric_limits<qlonglong>::max());
    QTest::addRow("entero menor") << "-9223372036854775808"
                                  << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::addRow("real") << "0.1" << QVariant(0.1);
    QTest::addRow("menos cero") << "-0.0" << QVariant(-0.0);
    QTest::addRow("texto vacío") << "''" << QVariant(QString(""));
    QTest::addRow("texto con eñe") << "'ÑANDÚ piña'" << QVariant(QStringLiteral("ÑANDÚ piña"));
    // The zero byte lies inside the text, so the length must be kept with it: reading up to the
    // first zero would give "a". The 3 does the same for the expected value.
    QTest::addRow("texto con cero")
        << "'a' || char(0) || 'b'" << QVariant(QString::fromUtf8("a\0b", 3));
    // SQLite gives a null pointer for a blob of length zero, so judging by the pointer would take
    // this for NULL.
    QTest::addRow("blob vacío") << "x''" << QVariant(QByteArray());
    QTest::addRow("blob") << "x'00ff10'" << QVariant(QByteArray("\x00\xff\x10", 3));
}

void TestFilas::valoresVuelvenComoEntraron()
{
    // Each value between two texts, so an offset or a length read wrong shows in a neighbour.
    QFETCH(QString, expresion);
    QFETCH(QVariant, esperado);
    Memoria m;
    db::FilasCompactas filas;
    // One arg() fills both %1, so the value is also read from a second row, past the end of the
    // first.
    const QByteArray sql =
        QStringLiteral("SELECT 'antes', %1, 'después' UNION ALL SELECT 'otra', %1, 'fila'")
            .arg(expresion)
            .toUtf8();
    leer(m.h(), sql.constData(), filas, 3);
    QCOMPARE(filas.filas(), 2);
    for (int f = 0; f < 2; ++f) {
        const QVariant v = filas.valor(f, 1);
        // The type is compared on its own because in Qt 6 variants of different numeric types can
        // be equal, as 1 and 1.0 are.
        QCOMPARE(v.typeId(), esperado.typeId());
        QCOMPARE(v, esperado);
        if (esperado.typeId() == QMetaType::Double) // -0.0 == 0.0: the sign bit is kept too
            QCOMPARE(std::signbit(v.toDouble()), std::signbit(esperado.toDouble()));
    }
    QCOMPARE(filas.valor(0, 0).toString(), QStringLiteral("antes"));
    QCOMPARE(filas.valor(0, 2).toString(), QStringLiteral("después"));
    QCOMPARE(filas.valor(1, 2).toString(), QStringLiteral("fila"));
}

void TestFilas::filasReleidasEnSuSitio()
{
    // A list read again (a filter's next keystroke) holds only the new rows, in the memory of
    // the old ones; closed, it holds no memory at all.
    Memoria m;
    db::FilasCompactas filas;
    leer(m.h(),
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) "
         "SELECT i, 'ALIMENTO ' || i FROM n",
         filas, 2);
    QCOMPARE(filas.filas(), 5000);
    QCOMPARE(filas.valor(4999, 1).toString(), QStringLiteral("ALIMENTO 5000"));
    leer(m.h(), "SELECT 7, 'PAN'", filas, 2);
    QCOMPARE(filas.filas(), 1);
    QCOMPARE(filas.valor(0, 0).toLongLong(), 7);
    QCOMPARE(filas.valor(0, 1).toString(), QStringLiteral("PAN"));
    // leer empties with Conservar, so memory is still held though a single row is left.
    QVERIFY(!filas.sinMemoria());
    filas.vaciar(db::FilasCompactas::Memoria::Liberar);
    QCOMPARE(filas.filas(), 0);
    QVERIFY(filas.sinMemoria());
}

void TestFilas::cursor_data()
{
    // A move is a letter: i<n> goes to row n, s next, a prior. Then where the cursor is.
    QTest::addColumn<int>("filas");
    QTest::addColumn<QString>("movimientos");
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::addRow("recién abierta") << 3 << "" << 0 << true << false;
    QTest::addRow("vacía") << 0 << "s" << -1 << true << true;
    // The steps reach rows 1 and 2; the third finds no row, stays on 2 and sets eof.
    QTest::addRow("hasta el final") << 3 << "sss" << 2 << false << true;
    QTest::addRow("antes del principio") << 3 << "a" << 0 << true << false;
    // A jump is clamped to the last row, 3 - 1 = 2, and leaves eof false, unlike a step past the
    // end.
    QTest::addRow("más allá del final") << 3 << "i9" << 2 << false << false;
    // Clamped to row 0, yet bof, true on opening, is now false: a jump to the first row is not
    // running off the start.
    QTest::addRow("antes de la primera") << 3 << "i-4" << 0 << false << false;
    QTest::addRow("ida y vuelta") << 3 << "ssa" << 1 << false << false;
}

void TestFilas::cursor()
{
    QFETCH(int, filas);
    QFETCH(QString, movimientos);
    QFETCH(int, fila);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    db::Cursor c;
    c.empezar(filas);
    for (int i = 0; i < movimientos.size(); ++i) {
        if (movimientos[i] == u's') {
            c.siguiente();
        } else if (movimientos[i] == u'a') {
            c.anterior();
        } else {
            // Takes the run of digits and minus signs after the letter: for "i-4", fin stops at 3
            // and mid(1, 2) gives "-4".
            int fin = i + 1;
            while (fin < movimientos.size() &&
                   (movimientos[fin].isDigit() || movimientos[fin] == u'-'))
                ++fin;
            c.ir(movimientos.mid(i + 1, fin - i - 1).toInt());
            // Left on the last character of the number, since the loop's own ++i steps past it.
            i = fin - 1;
        }
    }
    QCOMPARE(c.fila(), fila);
    QCOMPARE(c.bof(), bof);
    QCOMPARE(c.eof(), eof);
}

void TestFilas::transaccionDeshechaSalvoConfirmada()
{
    Memoria m;
    db::directo::ejecutar(m.h(), "CREATE TABLE t(x)");
    {
        db::directo::Transaccion t(m.h(), db::directo::Transaccion::Escritura);
        db::directo::ejecutar(m.h(), "INSERT INTO t VALUES (1)");
    } // gone unconfirmed: rolled back
    {
        db::directo::Transaccion t(m.h(), db::directo::Transaccion::Escritura);
        db::directo::ejecutar(m.h(), "INSERT INTO t VALUES (2)");
        t.confirmar();
    }
    // Unwinding destroys t before the handler is entered, so the rollback has already run when the
    // exception is caught.
    try {
        db::directo::Transaccion t(m.h(), db::directo::Transaccion::Diferida);
        db::directo::ejecutar(m.h(), "INSERT INTO t VALUES (3)");
        throw std::runtime_error("a failure half-way");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(db::directo::filas(m.h(), "SELECT x FROM t"), QList<QVariantList>({{2}}));
    // Nonzero means no transaction is open; one left behind would make the next write transaction
    // fail.
    QVERIFY(sqlite3_get_autocommit(m.h()));
    // Nested, a write transaction is refused as SQLite refuses it: nothing is joined silently.
    db::directo::Transaccion fuera(m.h(), db::directo::Transaccion::Escritura);
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             db::directo::Transaccion(m.h(), db::directo::Transaccion::Escritura));
}

void TestFilas::lecturaDentroDeOtraTransaccion()
{
    // A batch of reads inside a save joins it: its end neither commits nor undoes the save.
    Memoria m;
    db::directo::ejecutar(m.h(), "CREATE TABLE t(x)");
    {
        db::directo::Transaccion guardado(m.h(), db::directo::Transaccion::Escritura);
        db::directo::ejecutar(m.h(), "INSERT INTO t VALUES (1)");
        {
            db::directo::Transaccion lectura(m.h(), db::directo::Transaccion::Lectura);
            QCOMPARE(db::directo::valor(m.h(), "SELECT COUNT(*) FROM t").toInt(), 1);
            lectura.confirmar();
        }
        QVERIFY(!sqlite3_get_autocommit(m.h()));
        {
            // Ends without confirmar(), which for a transaction of its own would be a rollback;
            // the save around it must stay open.
            db::directo::Transaccion lectura(m.h(), db::directo::Transaccion::Lectura);
        }
        QVERIFY(!sqlite3_get_autocommit(m.h()));
    } // the save itself was never confirmed
    // Zero shows both that confirming the inner read did not commit the insert and that the
    // unconfirmed save was rolled back.
    QCOMPARE(db::directo::valor(m.h(), "SELECT COUNT(*) FROM t").toInt(), 0);
}

// Runs without a GUI application, as nothing here needs a display. The moc output is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFilas)
#include "test_filas.moc"
