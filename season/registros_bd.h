#pragma once
// The records of the game database: countries, team directors, riders with their past seasons, and teams. Every
// text is an owned byte string that is never missing (the empty text at worst); every number is a signed 32-bit int.
// Number setters store the value as given and return it.
#include <memory>
#include <string>
#include <vector>

class CPaisBD {
public:
    int getId() const { return id_; }
    int setId(int id) { return id_ = id; }
    const char* getNombre() const { return nombre_.c_str(); }
    // A null text leaves the name as it is.
    void setNombre(const char* nombre);

private:
    int id_ = -1;
    std::string nombre_;
};

class CDirectorBD {
public:
    int getId() const { return id_; }
    int setId(int v) { return id_ = v; }
    int getNegociacion() const { return negociacion_; }
    int setNegociacion(int v) { return negociacion_ = v; }
    int getTacticas() const { return tacticas_; }
    int setTacticas(int v) { return tacticas_ = v; }
    int getEntrenamientos() const { return entrenamientos_; }
    int setEntrenamientos(int v) { return entrenamientos_ = v; }
    int getIdPais() const { return idPais_; }
    int setIdPais(int v) { return idPais_ = v; }

    // Unlike the other records, a null text empties a director's text.
    const char* getCaracteristicas() const { return caracteristicas_.c_str(); }
    void setCaracteristicas(const char* texto) { caracteristicas_ = texto ? texto : ""; }
    const char* getNombreLargo() const { return nombreLargo_.c_str(); }
    void setNombreLargo(const char* texto) { nombreLargo_ = texto ? texto : ""; }
    const char* getNombreCorto() const { return nombreCorto_.c_str(); }
    void setNombreCorto(const char* texto) { nombreCorto_ = texto ? texto : ""; }
    const char* getBiografia() const { return biografia_.c_str(); }
    void setBiografia(const char* texto) { biografia_ = texto ? texto : ""; }
    const char* getPalmares() const { return palmares_.c_str(); }
    void setPalmares(const char* texto) { palmares_ = texto ? texto : ""; }

private:
    int id_ = -1;
    int negociacion_ = -1;
    int tacticas_ = -1;
    int entrenamientos_ = -1;
    int idPais_ = -1;
    std::string caracteristicas_;
    std::string nombreLargo_;
    std::string nombreCorto_;
    std::string biografia_;
    std::string palmares_;
};

// One season of a rider's history, read field by field by the rider card. A result of 0 shows as "did not take
// part" and -1 as "abandoned".
struct CTrayectoriaBD {
    int anio = 1980;
    std::string texto1;
    int valor = 0;
    int resultado1 = 0;
    int resultado2 = 0;
    int resultado3 = 0;
    std::string texto2;
};

class CCorredorBD {
public:
    int getId() const { return id_; }
    int setId(int v) { return id_ = v; }
    int getIdPais() const { return idPais_; }
    int setIdPais(int v) { return idPais_ = v; }
    int getAnioDebut() const { return anioDebut_; }
    int setAnioDebut(int v) { return anioDebut_ = v; }
    int getAltura() const { return altura_; }
    int setAltura(int v) { return altura_ = v; }
    int getPulsaciones() const { return pulsaciones_; }
    int setPulsaciones(int v) { return pulsaciones_ = v; }
    int getLlano() const { return llano_; }
    int setLlano(int v) { return llano_ = v; }
    int getSprint() const { return sprint_; }
    int setSprint(int v) { return sprint_ = v; }
    int getDescenso() const { return descenso_; }
    int setDescenso(int v) { return descenso_ = v; }
    int getSubida() const { return subida_; }
    int setSubida(int v) { return subida_ = v; }
    int getCrono() const { return crono_; }
    int setCrono(int v) { return crono_ = v; }
    int getCombatividad() const { return combatividad_; }
    int setCombatividad(int v) { return combatividad_ = v; }
    int getValorExtra() const { return valorExtra_; }
    int setValorExtra(int v) { return valorExtra_ = v; }
    int getRegularidad() const { return regularidad_; }
    int setRegularidad(int v) { return regularidad_ = v; }
    int getExperiencia() const { return experiencia_; }
    int setExperiencia(int v) { return experiencia_ = v; }
    // Role code 0 to 5: leader, domestique, free, sprinter, climber, intermediate sprints.
    int getRol() const { return rol_; }
    int setRol(int v) { return rol_ = v; }
    int getPeso() const { return peso_; }
    int setPeso(int v) { return peso_ = v; }
    // Bits 1, 2, 4: grand tours, short stage races, classics.
    int getTipoPruebas() const { return tipoPruebas_; }
    int setTipoPruebas(int v) { return tipoPruebas_ = v; }
    // Bits 1, 2, 4, 8: climber, time trialist, rouleur, sprinter.
    int getTipoCorredor() const { return tipoCorredor_; }
    int setTipoCorredor(int v) { return tipoCorredor_ = v; }

    // Year, month, day, inside the record.
    const int* getFechaNacimiento() const { return fechaNacimiento_; }
    // Copies year, month and day; a null pointer changes nothing.
    void setFechaNacimiento(const int* anioMesDia);

    // A null text leaves the field as it is.
    const char* getNombreCorto() const { return nombreCorto_.c_str(); }
    void setNombreCorto(const char* texto);
    const char* getNombreLargo() const { return nombreLargo_.c_str(); }
    void setNombreLargo(const char* texto);
    const char* getLugarNacimiento() const { return lugarNacimiento_.c_str(); }
    void setLugarNacimiento(const char* texto);
    const char* getBiografia() const { return biografia_.c_str(); }
    void setBiografia(const char* texto);
    const char* getCaracteristicas() const { return caracteristicas_.c_str(); }
    void setCaracteristicas(const char* texto);

    // The history walks like the database's tables: the first entry, then the next ones, then null.
    CTrayectoriaBD* primeraTrayectoria();
    CTrayectoriaBD* siguienteTrayectoria();
    // The first entry of that year; moves the history cursor.
    CTrayectoriaBD* buscarTrayectoria(int anio);
    CTrayectoriaBD* nuevaTrayectoria();
    int numTrayectorias() const { return static_cast<int>(historial_.size()); }
    const CTrayectoriaBD* trayectoriaEn(int i) const;

private:
    int id_ = 0;
    int idPais_ = 0;
    int altura_ = 0;
    int pulsaciones_ = 0;
    int llano_ = 0;
    int sprint_ = 0;
    int descenso_ = 0;
    int subida_ = 0;
    int crono_ = 0;
    int combatividad_ = 0;
    int valorExtra_ = 0;
    int regularidad_ = 0;
    int experiencia_ = 0;
    int rol_ = 1;
    int peso_ = 0;
    int fechaNacimiento_[3] = {0, 0, 0};
    int anioDebut_ = 0;
    int tipoPruebas_ = 0;
    int tipoCorredor_ = 0;
    std::string lugarNacimiento_;
    std::string nombreLargo_;
    std::string nombreCorto_;
    std::string biografia_;
    std::string caracteristicas_;
    int cursorHistorial_ = 0;
    std::vector<std::unique_ptr<CTrayectoriaBD>> historial_;
};

class CEquipoBD {
public:
    int getId() const { return id_; }
    int setId(int v) { return id_ = v; }
    int getPresupuesto() const { return presupuesto_; }
    int setPresupuesto(int v) { return presupuesto_ = v; }
    int getIdPais() const { return idPais_; }
    int setIdPais(int v) { return idPais_ = v; }

    // A null text leaves the field as it is.
    const char* getNombreCorto() const { return nombreCorto_.c_str(); }
    void setNombreCorto(const char* texto);
    const char* getNombreLargo() const { return nombreLargo_.c_str(); }
    void setNombreLargo(const char* texto);
    const char* getTextoAuxiliar() const { return textoAuxiliar_.c_str(); }
    void setTextoAuxiliar(const char* texto);
    const char* getMail() const { return mail_.c_str(); }
    void setMail(const char* texto);
    const char* getWeb() const { return web_.c_str(); }
    void setWeb(const char* texto);
    const char* getDireccion() const { return direccion_.c_str(); }
    void setDireccion(const char* texto);
    const char* getManager() const { return manager_.c_str(); }
    void setManager(const char* texto);
    const char* getPatrocinador() const { return patrocinador_.c_str(); }
    void setPatrocinador(const char* texto);
    const char* getVarios() const { return varios_.c_str(); }
    void setVarios(const char* texto);
    const char* getBicicleta() const { return bicicleta_.c_str(); }
    void setBicicleta(const char* texto);
    const char* getGrupo() const { return grupo_.c_str(); }
    void setGrupo(const char* texto);
    const char* getCoche() const { return coche_.c_str(); }
    void setCoche(const char* texto);
    const char* getRopaCompeticion() const { return ropaCompeticion_.c_str(); }
    void setRopaCompeticion(const char* texto);
    const char* getRopaPaseo() const { return ropaPaseo_.c_str(); }
    void setRopaPaseo(const char* texto);

    // The id lists stay in ascending order and keep duplicates.
    void agregarCorredor(int id);
    // The same as adding each id in turn, with one sort (a reader's long lists stay linear-logarithmic).
    void agregarCorredores(const int* ids, int n);
    // Removes one occurrence; an id that is not there changes nothing.
    void quitarCorredor(int id);
    // The ids in ascending order and their count, in a copy the team keeps until the next call or its end.
    const int* getCorredores(int* numero);
    void agregarDirector(int id);
    void agregarDirectores(const int* ids, int n);
    void quitarDirector(int id);
    const int* getDirectores(int* numero);
    const std::vector<int>& idsCorredores() const { return corredores_; }
    const std::vector<int>& idsDirectores() const { return directores_; }

private:
    int id_ = -1;
    std::string nombreCorto_;
    std::string nombreLargo_;
    std::string textoAuxiliar_;
    std::string mail_;
    std::string web_;
    std::string direccion_;
    std::string manager_;
    std::string patrocinador_;
    std::string varios_;
    int presupuesto_ = 0;
    int idPais_ = -1;
    std::string bicicleta_;
    std::string grupo_;
    std::string coche_;
    std::string ropaCompeticion_;
    std::string ropaPaseo_;
    std::vector<int> corredores_;
    std::vector<int> directores_;
    std::vector<int> copiaCorredores_;
    std::vector<int> copiaDirectores_;
};
