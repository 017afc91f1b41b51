/*
 * Lists every key the AI settings file must hold, with its type and allowed range, and checks one
 * key of a loaded CInitFile against its entry. The check returns an empty string when the key
 * passes. Otherwise it returns a message made of the name, a colon and the reason, with the text
 * as written in parentheses for number errors. Text keys only need one character that is not
 * blank; integer and real keys must parse completely as their kind and lie in the closed range,
 * both ends included. clavesIA exposes the table so a caller can check every entry in turn.
 */
#include "race_ai/spine/claves_ia.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "race_ai/spine/init_file.h"

namespace {
// Used when the file lacks the key altogether; no text follows it, since there is none to show.
constexpr const char* ERROR_FALTA = "falta la clave";
// For ENTERA keys whose text strtol does not consume completely, such as "2.5" or "12abc", or
// whose value overflows long.
constexpr const char* ERROR_NO_ENTERO = "no es un entero";
// For REAL keys whose text strtod does not consume completely, or for which strtod sets errno.
constexpr const char* ERROR_NO_NUMERO = "no es un numero";
// Only for TEXTO keys: a value made only of spaces, tabs and carriage returns counts as empty.
constexpr const char* ERROR_VACIA = "texto vacio";
// Checked after parsing against the entry's minimo and maximo, both allowed; the message repeats
// the text as it stood in the file.
constexpr const char* ERROR_RANGO = "fuera de rango";

// Flags are 0/1; counts, durations and weights start at 0 and reach ten times today's value; keys the engine
// divides by start above 0; the few signed curve coefficients may take either sign. A few reach further, to a value
// that switches their behaviour off or on for a whole stage (a cut at every chance, or never). The engine refuses a
// file with any key outside its range.
constexpr TClaveIA kClaves[] = {
    {"aa_esfuerzo_objetivo", TipoClaveIA::REAL, 0, 900},
    {"aa_muy_cansado", TipoClaveIA::REAL, 0, 700},
    {"aa_muy_lejos_lider", TipoClaveIA::ENTERA, 0, 120},
    {"aa_tiempo_espera_a", TipoClaveIA::ENTERA, 0, 3000},
    {"aa_tiempo_espera_c", TipoClaveIA::ENTERA, 0, 500},
    {"ar_tiempo_de_abandonar", TipoClaveIA::ENTERA, 0, 6000},
    {"ar_tiempo_de_espera", TipoClaveIA::ENTERA, 0, 300},
    {"at_cerca_seguir", TipoClaveIA::ENTERA, 0, 250},
    {"at_distancia_minima", TipoClaveIA::ENTERA, 0, 100},
    {"at_esfuerzo_normal", TipoClaveIA::REAL, 0, 12},
    {"at_n_avances", TipoClaveIA::ENTERA, 0, 100},
    {"at_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"at_prioridad_maxima", TipoClaveIA::ENTERA, 0, 100},
    {"av_frecuencia_arbitrio", TipoClaveIA::ENTERA, 0, 100},
    {"buffer_ia_size", TipoClaveIA::ENTERA, 1, 100},
    {"cc_altura_base", TipoClaveIA::ENTERA, 0, 100},
    {"cc_esfuerzo_base", TipoClaveIA::REAL, 0, 10},
    {"cc_margen_ritmos", TipoClaveIA::REAL, 0, 10},
    {"cc_max_miembros", TipoClaveIA::ENTERA, 0, 100},
    {"cc_peso_esfuerzo_base", TipoClaveIA::REAL, 0, 10},
    {"cc_peso_parametro_crono", TipoClaveIA::REAL, 0, 10},
    {"cc_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"cc_prob_base_meneo", TipoClaveIA::REAL, 0, 10},
    {"cc_prob_cero_meneo", TipoClaveIA::ENTERA, 1, 1000},
    {"cc_ritmo_propio", TipoClaveIA::ENTERA, 0, 1},
    {"cc_separacion", TipoClaveIA::ENTERA, 0, 150},
    {"cc_tamanio_max_meneo", TipoClaveIA::ENTERA, 1, 100},
    {"cl_tiempo_dormir", TipoClaveIA::ENTERA, 0, 100},
    {"ct_ancho_busqueda", TipoClaveIA::ENTERA, 0, 100},
    {"ct_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"ct_tiempo_maximo", TipoClaveIA::ENTERA, 0, 18000},
    {"es_altura_base", TipoClaveIA::ENTERA, 0, 100},
    {"es_esfuerzo_lider", TipoClaveIA::REAL, 0, 12},
    {"es_esfuerzo_paquete", TipoClaveIA::REAL, 0, 10},
    {"es_esfuerzo_relevando", TipoClaveIA::REAL, 0, 10},
    {"es_estiramiento", TipoClaveIA::REAL, 0, 100},
    {"es_frecuencia_recalculo", TipoClaveIA::ENTERA, 0, 500},
    {"es_mult_t_lider", TipoClaveIA::REAL, 0, 20},
    {"es_prioridad_alta", TipoClaveIA::ENTERA, 0, 100},
    {"es_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"es_probabilidad_meneo", TipoClaveIA::REAL, 0, 10},
    {"es_proporcion_cabeza", TipoClaveIA::REAL, 0, 10},
    {"es_ritmo_llano", TipoClaveIA::REAL, 0, 2},
    {"es_t_lider_normal", TipoClaveIA::ENTERA, 0, 2000},
    {"es_t_lider_subida", TipoClaveIA::ENTERA, 0, 1000},
    {"fc_ataque_div_bonus", TipoClaveIA::REAL, 1e-6, 200},
    {"fc_ataque_prob_base", TipoClaveIA::REAL, 0, 20},
    {"fc_cansancio_cansado", TipoClaveIA::REAL, 1e-6, 10},
    {"fc_cansancio_extenuacion", TipoClaveIA::REAL, 0, 10},
    {"fc_corte_div_bonus", TipoClaveIA::REAL, 1e-6, 20},
    {"fc_delta_esfuerzo", TipoClaveIA::REAL, 0, 50},
    {"fc_dosificar_bajada", TipoClaveIA::REAL, 0, 1000},
    {"fc_dosificar_bajada_etapas", TipoClaveIA::ENTERA, 1, 1000},
    {"fc_dosificar_delante", TipoClaveIA::ENTERA, 0, 1000},
    {"fc_dosificar_general", TipoClaveIA::ENTERA, 0, 1000},
    {"fc_dosificar_kmh", TipoClaveIA::REAL, 1e-6, 250},
    {"fc_dosificar_minimo", TipoClaveIA::REAL, 0, 100},
    {"fc_dosificar_reserva", TipoClaveIA::REAL, 0, 150000},
    {"fc_dosificar_segundos", TipoClaveIA::REAL, 0, 100000},
    {"fc_energia_base", TipoClaveIA::REAL, 0, 10},
    {"fc_energia_divisor", TipoClaveIA::REAL, 1e-6, 4e+06},
    {"fc_energia_minima", TipoClaveIA::REAL, 1e-6, 50000},
    {"fc_energia_poca", TipoClaveIA::ENTERA, 0, 200000},
    {"fc_energia_recuperada", TipoClaveIA::ENTERA, 0, 100},
    {"fc_energia_x_tick", TipoClaveIA::REAL, 0, 10},
    {"fc_esf_llano_c1", TipoClaveIA::REAL, -142.857, 142.857},
    {"fc_esf_llano_c2", TipoClaveIA::ENTERA, 0, 16000},
    {"fc_esf_llano_c3", TipoClaveIA::ENTERA, 0, 400},
    {"fc_esf_llano_c4", TipoClaveIA::REAL, 1e-6, 10},
    {"fc_esf_subida_c1", TipoClaveIA::ENTERA, -250, 250},
    {"fc_esf_subida_c2", TipoClaveIA::ENTERA, 0, 12250},
    {"fc_esf_subida_c3", TipoClaveIA::ENTERA, 0, 350},
    {"fc_esf_subida_c4", TipoClaveIA::REAL, 1e-6, 10},
    {"fc_esfuerzo_alto", TipoClaveIA::REAL, 0, 750},
    {"fc_esfuerzo_extenuacion", TipoClaveIA::REAL, 0, 900},
    {"fc_extenuado_div_bonus", TipoClaveIA::REAL, 1e-6, 100},
    {"fc_factor_caida_base", TipoClaveIA::REAL, 0, 11.5},
    {"fc_factor_caida_mult", TipoClaveIA::REAL, 0, 10},
    {"fc_factor_subida_base", TipoClaveIA::REAL, 0, 10},
    {"fc_factor_subida_pendiente", TipoClaveIA::REAL, 0, 10},
    {"fc_factor_subida_tope", TipoClaveIA::REAL, 0, 12},
    {"fc_forma_base", TipoClaveIA::ENTERA, 0, 500},
    {"fc_forma_div_bonus", TipoClaveIA::REAL, 1e-6, 100},
    {"fc_frecuencia_est_fis", TipoClaveIA::ENTERA, 0, 100},
    {"fc_fudge_factor", TipoClaveIA::ENTERA, 1, 100},
    {"fc_g_max", TipoClaveIA::REAL, 0, 10},
    {"fc_g_normal", TipoClaveIA::REAL, 0, 10},
    {"fc_km_meta_llegar_siempre", TipoClaveIA::ENTERA, 0, 100},
    {"fc_max_esf_obj_extenuado", TipoClaveIA::REAL, 0, 600},
    {"fc_maximo_gasto_forma", TipoClaveIA::ENTERA, 0, 100},
    {"fc_min_esf_obj_extenuado", TipoClaveIA::REAL, 0, 400},
    {"fc_multiplicador_prioridad", TipoClaveIA::REAL, 0, 10},
    {"fc_multiplicador_velocidad", TipoClaveIA::REAL, 0, 10},
    {"fc_n_raciones_inicial", TipoClaveIA::ENTERA, 1, 100},
    {"fc_n_raciones_max", TipoClaveIA::ENTERA, 0, 100},
    {"fc_pendiente_empinada", TipoClaveIA::REAL, 1, 1000},
    {"fc_pendiente_sin_abrigo", TipoClaveIA::REAL, 1, 1000},
    {"fc_subida_vuelta_etapas", TipoClaveIA::ENTERA, 0, 1000},
    {"fc_subida_vuelta_larga", TipoClaveIA::REAL, 0, 10},
    {"fc_tiempo_absorcion", TipoClaveIA::ENTERA, 0, 6000},
    {"fc_tiempo_anti_meneos", TipoClaveIA::ENTERA, 0, 100},
    {"fc_tiempo_base", TipoClaveIA::ENTERA, 0, 100},
    {"fc_tiempo_liberacion", TipoClaveIA::ENTERA, 0, 100},
    {"fc_tiempo_minimo", TipoClaveIA::ENTERA, 0, 100},
    {"fc_tiempo_recuperacion", TipoClaveIA::ENTERA, 1, 3000},
    {"fc_umbral_anaerobico", TipoClaveIA::REAL, 0, 850},
    {"fc_vel_llano_c7", TipoClaveIA::REAL, -0.7, 0.7},
    {"fc_vel_llano_c8", TipoClaveIA::REAL, 0, 56},
    {"fc_vel_subida_c10", TipoClaveIA::REAL, 0, 28},
    {"fc_vel_subida_c9", TipoClaveIA::REAL, -0.4, 0.4},
    {"fc_vigilar_dif_base", TipoClaveIA::REAL, 0, 200},
    {"fc_vigilar_div_bonus", TipoClaveIA::REAL, 1e-6, 20},
    {"gm_alarma_fusion", TipoClaveIA::ENTERA, 0, 400},
    {"gm_corte_empinado", TipoClaveIA::REAL, 1, 1000},
    {"gm_referencia_separacion", TipoClaveIA::ENTERA, 0, 800},
    {"grupos_file", TipoClaveIA::TEXTO, 0, 0},
    {"log_enabled", TipoClaveIA::ENTERA, 0, 1},
    {"log_estado_fisico", TipoClaveIA::ENTERA, 0, 1},
    {"log_file", TipoClaveIA::TEXTO, 0, 0},
    {"log_grp_info", TipoClaveIA::ENTERA, 0, 1},
    {"log_ipos_info", TipoClaveIA::ENTERA, 0, 1},
    {"log_mov_info", TipoClaveIA::ENTERA, 0, 1},
    {"mensajes_file", TipoClaveIA::TEXTO, 0, 0},
    {"mensajes_todos", TipoClaveIA::ENTERA, 0, 1},
    {"ng_aceleracion_cima", TipoClaveIA::REAL, 0.1, 100},
    {"ng_calma_acelerar", TipoClaveIA::ENTERA, 0, 100},
    {"ng_calma_frenar", TipoClaveIA::ENTERA, 0, 100},
    {"ng_cierre_cima", TipoClaveIA::REAL, 0.1, 50},
    {"ng_estirar_cima", TipoClaveIA::ENTERA, 0, 1},
    {"ng_factor_llano", TipoClaveIA::REAL, 0.5, 2},
    {"ng_max_pendiente", TipoClaveIA::REAL, 1e-6, 200},
    {"ng_max_veces_normal", TipoClaveIA::REAL, 0, 20},
    {"ng_mod_pendiente", TipoClaveIA::REAL, 0, 100},
    {"ng_mult_base", TipoClaveIA::REAL, 0, 20},
    {"ng_mult_curvatura", TipoClaveIA::REAL, 1e-6, 10},
    {"ng_mult_longitud", TipoClaveIA::REAL, 1e-6, 500},
    {"ng_paso_ritmo", TipoClaveIA::REAL, 0, 10},
    {"ng_suavizacion_extremos", TipoClaveIA::REAL, 0, 10},
    {"ng_vel_minima", TipoClaveIA::REAL, 0, 50},
    {"nv_long_antes", TipoClaveIA::ENTERA, 0, 100},
    {"nv_long_despues", TipoClaveIA::ENTERA, 0, 100},
    {"nv_mult_curvatura", TipoClaveIA::REAL, 1e-6, 10},
    {"nv_mult_longitud", TipoClaveIA::REAL, 1e-6, 1000},
    {"nv_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"or_abandonar_retraso", TipoClaveIA::ENTERA, 0, 6000},
    {"or_distancia_ayudar", TipoClaveIA::ENTERA, 0, 100},
    {"or_distancia_vigilar", TipoClaveIA::ENTERA, 0, 120},
    {"or_esfuerzo_ayudar", TipoClaveIA::REAL, 0, 750},
    {"or_esfuerzo_vigilar", TipoClaveIA::REAL, 0, 800},
    {"or_espera_retraso", TipoClaveIA::ENTERA, 0, 300},
    {"or_tirar_cansancio", TipoClaveIA::REAL, 0, 600},
    {"or_tirar_esfuerzo", TipoClaveIA::REAL, 0, 820},
    {"order_all", TipoClaveIA::ENTERA, 0, 1},
    {"p_esfuerzo_1", TipoClaveIA::REAL, 0, 600},
    {"p_esfuerzo_2", TipoClaveIA::REAL, 0, 750},
    {"p_esfuerzo_3", TipoClaveIA::REAL, 0, 900},
    {"pl_altura_base", TipoClaveIA::ENTERA, 0, 100},
    {"pl_caza_movimiento", TipoClaveIA::REAL, 0, 2},
    {"pl_ciclistas_cabeza", TipoClaveIA::ENTERA, 0, 100},
    {"pl_ciclistas_corte", TipoClaveIA::ENTERA, 0, 300},
    {"pl_ciclistas_por_linea", TipoClaveIA::ENTERA, 0, 100},
    {"pl_corte_factor_tamanio", TipoClaveIA::ENTERA, 1, 200},
    {"pl_corte_mod_pendiente", TipoClaveIA::REAL, 0, 10},
    {"pl_corte_mod_ritmo", TipoClaveIA::REAL, 0, 10},
    {"pl_distancia_corte", TipoClaveIA::ENTERA, 0, 100000},
    {"pl_esfuerzo_cabeza", TipoClaveIA::REAL, 0, 11},
    {"pl_esfuerzo_cola", TipoClaveIA::REAL, 0, 10},
    {"pl_esfuerzo_lider", TipoClaveIA::REAL, 0, 12},
    {"pl_esfuerzo_normal", TipoClaveIA::REAL, 0, 10},
    {"pl_esfuerzo_x_altura", TipoClaveIA::REAL, 0, 10},
    {"pl_espaciamiento", TipoClaveIA::ENTERA, 0, 100},
    {"pl_factor_forma", TipoClaveIA::REAL, 0, 20},
    {"pl_factor_velocidad", TipoClaveIA::REAL, 0, 100},
    {"pl_impo_lat", TipoClaveIA::REAL, 0, 10},
    {"pl_impo_lon", TipoClaveIA::REAL, 0, 10},
    {"pl_km_colocacion_rampa", TipoClaveIA::REAL, 0, 1000},
    {"pl_km_final_rapido", TipoClaveIA::REAL, 0, 1000},
    {"pl_max_ciclistas_cabeza", TipoClaveIA::ENTERA, 0, 100},
    {"pl_mult_t_lider", TipoClaveIA::REAL, 0, 20},
    {"pl_p_base_corte", TipoClaveIA::REAL, 0, 1000},
    {"pl_preponderancia_cabeza", TipoClaveIA::ENTERA, 0, 100},
    {"pl_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"pl_prioridad_maxima", TipoClaveIA::ENTERA, 0, 100},
    {"pl_probabilidad_meneo", TipoClaveIA::REAL, 0, 10},
    {"pl_probabilidad_meneo_lider", TipoClaveIA::REAL, 0, 10},
    {"pl_ritmo_final_inicio", TipoClaveIA::REAL, 0, 10},
    {"pl_ritmo_final_meta", TipoClaveIA::REAL, 0, 10},
    {"pl_t_lider_normal", TipoClaveIA::ENTERA, 0, 3000},
    {"pl_t_lider_subida", TipoClaveIA::ENTERA, 0, 1500},
    {"pl_tendencia_derecha", TipoClaveIA::ENTERA, 0, 1e9},
    {"pl_tiempo_corte", TipoClaveIA::ENTERA, 0, 1e6},
    {"pl_tiempo_guarda", TipoClaveIA::ENTERA, 0, 1000},
    {"pl_tiempo_recalculo", TipoClaveIA::ENTERA, 0, 500},
    {"pl_tiempo_recalculo_vc", TipoClaveIA::ENTERA, 0, 3000},
    {"pl_variacion", TipoClaveIA::ENTERA, 0, 100},
    {"rc_margen_esfuerzo", TipoClaveIA::REAL, 0, 50},
    {"rc_muy_cansado", TipoClaveIA::REAL, 0, 800},
    {"rc_pendiente_descolgarse", TipoClaveIA::REAL, 0, 1000},
    {"rr_ciclistas_control", TipoClaveIA::ENTERA, 0, 400},
    {"rr_esfuerzo_control", TipoClaveIA::REAL, 0, 100},
    {"rr_hueco_maximo", TipoClaveIA::ENTERA, 0, 100000},
    {"rr_hueco_por_km", TipoClaveIA::ENTERA, 0, 6000},
    {"rr_hueco_sin_medir", TipoClaveIA::ENTERA, 0, 1},
    {"rr_km_caza", TipoClaveIA::REAL, 0, 1000},
    {"rr_km_final_rampa", TipoClaveIA::REAL, 0, 1000},
    {"re_bastante_atras", TipoClaveIA::ENTERA, 0, 100},
    {"re_esfuerzo", TipoClaveIA::REAL, 0, 10},
    {"re_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"re_tiempo_recalculo", TipoClaveIA::ENTERA, 0, 200},
    {"sc_enabled", TipoClaveIA::ENTERA, 0, 1},
    {"sc_file", TipoClaveIA::TEXTO, 0, 0},
    {"sg_acotacion_busqueda", TipoClaveIA::ENTERA, 0, 4000},
    {"sg_distancia_objetivo", TipoClaveIA::ENTERA, 0, 100},
    {"sg_margen_por_defecto", TipoClaveIA::ENTERA, 0, 100},
    {"sg_prioridad_base", TipoClaveIA::ENTERA, 0, 100},
    {"sg_proximidad", TipoClaveIA::ENTERA, 0, 100},
    {"sg_tiempo_recalculo", TipoClaveIA::ENTERA, 0, 200},
    {"sp_altura_base", TipoClaveIA::ENTERA, 0, 100},
    {"sp_bonus_x_lanzador", TipoClaveIA::ENTERA, 0, 100},
    {"sp_esfuerzo_acabado", TipoClaveIA::REAL, 0, 10},
    {"sp_esfuerzo_base", TipoClaveIA::REAL, 0, 10},
    {"sp_esfuerzo_lider", TipoClaveIA::REAL, 0, 12},
    {"sp_esfuerzo_sprint", TipoClaveIA::REAL, 0, 10},
    {"sp_heredar_sprint", TipoClaveIA::ENTERA, 0, 1},
    {"sp_marco_mod_pendiente", TipoClaveIA::REAL, 0, 10},
    {"sp_marco_tiempo_comienzo", TipoClaveIA::ENTERA, 0, 9000},
    {"sp_marco_tiempo_sprint", TipoClaveIA::ENTERA, 0, 1800},
    {"sp_marco_vel_escalada", TipoClaveIA::REAL, 0, 14},
    {"sp_marco_vel_normal", TipoClaveIA::REAL, 0, 22},
    {"sp_max_factor_velocidad", TipoClaveIA::REAL, 0, 13},
    {"sp_max_sprinters", TipoClaveIA::ENTERA, 0, 100},
    {"sp_meta_10km", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_1km", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_20km", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_2km", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_avituallamiento", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_cuarta_categoria", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_especial", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_meta", TipoClaveIA::ENTERA, 0, 2000},
    {"sp_meta_puerto_especial", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_puerto_primera", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_puerto_segunda", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_puerto_tercera", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_punto_crono", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_meta_salida", TipoClaveIA::ENTERA, 0, 1000},
    {"sp_nor_factor_velocidad", TipoClaveIA::REAL, 0, 11.5},
    {"sp_prioridad_lider", TipoClaveIA::ENTERA, 0, 100},
    {"sp_prioridad_normal", TipoClaveIA::ENTERA, 0, 100},
    {"sp_prioridad_sprint", TipoClaveIA::ENTERA, 0, 100},
    {"sp_tiempo_minimo_lanzador", TipoClaveIA::ENTERA, 1, 500},
    {"st_cansado", TipoClaveIA::REAL, 0, 500},
    {"st_inclinacion", TipoClaveIA::REAL, 0, 10},
    {"st_max_inclinacion", TipoClaveIA::REAL, 0, 60},
    {"st_mucha_pendiente", TipoClaveIA::REAL, 0, 100},
    {"st_mucho_esfuerzo", TipoClaveIA::REAL, 0, 15},
    {"st_poca_pendiente", TipoClaveIA::REAL, 0, 60},
    {"st_velocidad_normal", TipoClaveIA::REAL, 0, 350},
    {"tr_frecuencia_minima", TipoClaveIA::ENTERA, 1, 5000},
    {"tr_incremento_aproximacion", TipoClaveIA::REAL, 0, 10},
    {"tr_maximo_modulo", TipoClaveIA::REAL, 0, 10},
    {"use_grupos_file", TipoClaveIA::ENTERA, 0, 1},
    {"ve_int_aviso_crono", TipoClaveIA::ENTERA, 0, 5000},
    {"ve_int_salida_crono", TipoClaveIA::ENTERA, 0, 6000},
    {"ve_pos_salida_crono", TipoClaveIA::ENTERA, 0, 200},
    {"ve_pos_salida_normal", TipoClaveIA::ENTERA, 0, 1000},
    {"ve_vel_ini_crono", TipoClaveIA::REAL, 0, 300},
    {"ve_vel_ini_normal", TipoClaveIA::REAL, 0, 360},
};

// The whole text is one number: "2.5" is not an integer, "12abc" is not a number.
bool leerNumero(const std::string& texto, bool entero, double& valor)
{
    // Trailing spaces, tabs and carriage returns are cut, so a line read with "12\r" still gives
    // 12. Leading blanks are left in place because strtol and strtod skip them themselves.
    size_t fin = texto.find_last_not_of(" \t\r");
    // When the text holds only blanks, find_last_not_of gives npos, and t becomes empty.
    const std::string t = fin == std::string::npos ? std::string() : texto.substr(0, fin + 1);
    // Without this test an empty text would pass: strtol on "" returns 0 and leaves resto on the
    // terminator, which the final test accepts.
    if (t.empty())
        return false;
    char* resto = nullptr;
    // strtol and strtod only set errno on failure, so a value left over from an earlier call would
    // otherwise reject a good number.
    errno = 0;
    if (entero) {
        // Base 10 reads "010" as 10 rather than as octal; "0x10" stops at the x and fails. Signs
        // are accepted, so "-3" parses and is left to the range check.
        const long v = std::strtol(t.c_str(), &resto, 10);
        // Held as a double so that integer and real keys share one range comparison; every integer
        // bound in the table is exactly representable.
        valor = static_cast<double>(v);
    } else {
        // strtod also reads exponent notation, so "1e3" passes for a REAL key as 1000, for example
        // fc_dosificar_bajada with its range of 0 to 1000.
        valor = std::strtod(t.c_str(), &resto);
    }
    // Passes only when the number used up the whole trimmed text and no range error was raised.
    return errno == 0 && resto && *resto == '\0';
}

} // namespace

// A view over the static table with no copy, valid for the whole run.
std::span<const TClaveIA> clavesIA()
{
    return {std::begin(kClaves), std::end(kClaves)};
}

std::string comprobarClaveIA(const CInitFile& fichero, const TClaveIA& clave)
{
    // Copied into a std::string so the messages below can be built with +.
    const std::string nombre = clave.clave;
    // A missing key is reported before its value is read, so getString is only asked for keys that
    // exist.
    if (!fichero.existe(clave.clave))
        return nombre + ": " + ERROR_FALTA;
    const std::string texto = fichero.getString(clave.clave);
    // TEXTO keys return before the range test, so their 0, 0 bounds in the table are never read.
    if (clave.tipo == TipoClaveIA::TEXTO) {
        // A value such as "  x " passes as written; only a value that is blank throughout is
        // refused.
        if (texto.find_first_not_of(" \t\r") == std::string::npos)
            return nombre + ": " + ERROR_VACIA;
        return {};
    }
    double valor = 0.0;
    // Example with buffer_ia_size, range 1 to 100: "5" parses, "5.0" stops at the dot and fails as
    // not an integer, and "abc" fails the same way.
    if (!leerNumero(texto, clave.tipo == TipoClaveIA::ENTERA, valor))
        return nombre + ": " + (clave.tipo == TipoClaveIA::ENTERA ? ERROR_NO_ENTERO : ERROR_NO_NUMERO) + " (" +
               texto + ")";
    // Example with fc_dosificar_kmh, minimum 1e-6: "0" parses to 0.0, which is below the minimum,
    // so it is reported out of range. A flag such as log_enabled with "2" fails because 2 > 1.
    if (valor < clave.minimo || valor > clave.maximo)
        return nombre + ": " + ERROR_RANGO + " (" + texto + ")";
    // An empty string means the key passed.
    return {};
}
