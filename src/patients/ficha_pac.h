#pragma once

#include "patients/almacen_pacientes.h"
#include "patients/grafico_evolucion.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <tuple>

// A patient's record: who they are, the clinical notes, the measurements over time with their
// chart, the energy needs with each step of the calculation, and their diets. It is opened in
// one of two modes: abrirNuevo starts a record that saving inserts, abrirGuardado shows a stored
// one that saving updates; the header tells the user which. Measurements, targets and diets
// belong to a stored patient, so a new record offers them once it is saved.
class Tf_pac : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_pac(QWidget* owner = nullptr);

    static inline const QString kModoNuevo = QStringLiteral("Cargando nuevo Paciente");
    static inline const QString kModoExistente = QStringLiteral("Viendo Paciente Seleccionado");

    EtiquetaValor* pinfo;
    QTabWidget* pestanas;

    // The record.
    QLineEdit* nom;
    QComboBox* sexo;
    QDateEdit* nac;
    EtiquetaValor* edad;
    CajaNumero* talla;
    QLineEdit* contacto;
    CajaNumero* actividad;
    EtiquetaValor* nivel;
    QComboBox* meta;
    CajaNumero* ritmo;
    QComboBox* ecuacion;
    QComboBox* modoProteina;
    CajaNumero* protGkg;
    CajaNumero* pctCh;
    CajaNumero* pctGrasas;
    CajaNumero* pctProt;

    // The clinical notes.
    QPlainTextEdit* patologias;
    QPlainTextEdit* alergias;
    QPlainTextEdit* intolerancias;
    QPlainTextEdit* preferencias;

    // The measurements: the table (the chart's values, for reading them one by one) and the
    // boxes of the one being entered or changed.
    QTableWidget* tablaMediciones;
    GraficoEvolucion* grafico;
    QDateEdit* mfec;
    CajaNumero* mpeso;
    CajaNumero* mcintura;
    CajaNumero* mgrasa;
    QPushButton* b_madd;
    QPushButton* b_mcambiar;
    QPushButton* b_mquitar;
    QPushButton* b_mexportar;
    QLabel* sinGuardar;

    // The energy needs.
    EtiquetaValor* ecuacionUsada;
    QTableWidget* pasos;
    QLabel* avisoEnergia;

    // The diets.
    QTableWidget* tablaDietas;
    QPushButton* b_dabrir;
    QPushButton* b_dcopiar;
    QPushButton* b_dnueva;

    QPushButton* b_obj;
    QPushButton* b_imp;
    QPushButton* b_save;
    QPushButton* b_close;

    Modo modo() const { return m_modo; }
    qint32 idPaciente() const { return m_id; }
    const QList<Medicion>& mediciones() const { return m_mediciones; }
    const QList<DietaDePaciente>& dietas() const { return m_dietas; }

    void abrirNuevo();
    void abrirGuardado(qint32 id);
    // The record as the boxes hold it (committed values).
    Paciente formulario() const;
    bool hayCambios() const override;

    void b_saveClick();
    void b_maddClick();
    void b_mcambiarClick();
    void b_mquitarClick();
    void b_mexportarClick();
    void guardarMedicion(const std::function<void()>& paso);
    void b_objClick();
    void b_impClick();
    void b_dabrirClick();
    void b_dcopiarClick();
    void b_dnuevaClick();
    void medicionElegida();

signals:
    // The record was stored (inserted or updated).
    void pacienteGuardado(qint32 id);
    // The planner is asked to open a saved diet, or a new one for this patient.
    void abrirDieta(qint32 idDieta, const QString& nombre);
    void nuevaDieta(qint32 idPaciente);

protected:
    void FormActivate() override;

private:
    QWidget* crearDatos();
    QWidget* crearNotas();
    QWidget* crearMediciones();
    QWidget* crearEnergia();
    QWidget* crearDietas();
    void ordenTeclado();
    void conectarEventos();
    void ponerModo(Modo modo);
    void empezarPorElNombre();
    void mostrar(const Paciente& p);
    void ofrecerEcuaciones();
    void mostrarEnergia();
    void cargarMediciones();
    void cargarDietas();
    void habilitar();
    QDate hoy() const;
    // The measurement the boxes hold, or none (after the message) when it is refused.
    std::optional<Medicion> medicionEscrita();
    // What the measurement boxes hold, to tell a measurement typed and not yet written.
    using CajasMedicion = std::tuple<QDate, double, double, double>;
    CajasMedicion cajasMedicion() const;
    // The row of the table chosen; -1 for none.
    int filaMedicion() const;

    AlmacenPacientes m_almacen;
    Modo m_modo = Modo::Guardada;
    qint32 m_id = 0;
    // What the boxes held when the record was opened or last saved.
    std::optional<Paciente> m_inicial;
    QList<Medicion> m_mediciones;
    QList<DietaDePaciente> m_dietas;
    // What the measurement boxes held when the program last filled them or they were written.
    CajasMedicion m_cajasMostradas;
    // The boxes are being filled with a record.
    bool m_mostrando = false;
};
