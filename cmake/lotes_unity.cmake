# Written by tools/lotes_unity.py: the sources of each library that compile together (a unity build).
# Run it again after adding a source or a file-local name; a source not listed compiles on its own.
set(rodalia_lotes_app
  "bucle_mensajes.cpp config_video.cpp dialogo_config.cpp motor_juego.cpp rutas_datos.cpp ventana_juego.cpp"
)
set(rodalia_lotes_core
  "aleatorio.cpp cronometro.cpp cuaternion.cpp fecha.cpp fichero.cpp fichero_ini.cpp propiedades.cpp registro.cpp"
  "fichero_zip.cpp flujo.cpp formato.cpp informe_error.cpp lista_cadenas.cpp lista_palabras.cpp script.cpp
   sistema_ficheros.cpp"
  "lista_partidas.cpp matriz.cpp mensaje.cpp numero_decimal.cpp plano.cpp rayo.cpp tabla_textos.cpp tokenizador.cpp"
  "vector3d.cpp volumenes.cpp"
)
set(rodalia_lotes_engine
  "audio_cd.cpp camara_base.cpp captura_pantalla.cpp dispositivo_entrada.cpp escritor_texto.cpp estadisticas.cpp
   fichero_wav.cpp formato_pixel.cpp fuente.cpp geometria_lod.cpp gestor_texturas.cpp imagen.cpp imagen_bmp.cpp
   imagen_jpeg.cpp sistema_grafico.cpp tabla_buffers.cpp"
  "dispositivo_render.cpp gestor_fuentes.cpp imagen_tga.cpp lote_dibujo.cpp malla3d.cpp material3d.cpp
   modelo_animado3d.cpp nodo_geometria.cpp objeto3d.cpp pista_animacion.cpp registro3d.cpp reproductor_video.cpp
   servicios_motor.cpp sistema_sonido.cpp tarjetas_video.cpp textura.cpp"
)
set(rodalia_lotes_frame
  "escucha_entrada.cpp gestor_entrada.cpp servicios_frame.cpp tarea_interfaz.cpp"
)
set(rodalia_lotes_gui
  "barra.cpp capas.cpp control.cpp control_grafico.cpp desplazador.cpp dibujo.cpp estatico2d.cpp multi_lista.cpp"
  "edit.cpp factoria.cpp fuente_interfaz.cpp gestor_controles.cpp graf_perfil.cpp grafica.cpp grupo_sel.cpp
   lista_texto.cpp"
  "temporizador.cpp texto.cpp tooltip.cpp"
)
set(rodalia_lotes_manager_ui
  "constructores_controles.cpp fichero_script.cpp gestor_pantallas.cpp modo_manager.cpp
   paginas/dlg_ficha_corredor.cpp paginas/dlg_info_equipo.cpp paginas/dlg_oferta.cpp
   paginas/pagina_clasificacion.cpp paginas/pagina_fichajes.cpp paginas/pagina_finanzas.cpp
   paginas/pagina_lista_carreras.cpp paginas/pagina_manager.cpp paginas/pagina_menu_manager.cpp
   paginas/pantalla_config_simulador.cpp paginas/rellenar_listas.cpp pantallas/empezar_partida.cpp"
  "colores_script.cpp entorno_script.cpp paginas/base_datos.cpp paginas/dlg_entrenamientos.cpp
   paginas/pagina_sub_equipos.cpp paginas/pagina_viajes.cpp paginas/paginas_info.cpp paginas/pantalla_pre_etapa.cpp
   paginas/pantalla_simulador.cpp paginas/resolver_etapa.cpp pantalla.cpp pantallas/dlg_message_box.cpp
   pantallas/dlg_partidas.cpp pantallas/pantallas_simples.cpp sonda_pantallas.cpp sonidos_ui.cpp"
)
set(rodalia_lotes_platform
  "audio_cd.cpp capa_diferida.cpp capa_grabadora.cpp capa_grafica.cpp codificacion.cpp perfil.cpp
   video_codificador.cpp vista_dialogo.cpp"
  "capa_opengl.cpp dialogo.cpp encuadre.cpp eventos.cpp ficheros.cpp mensaje.cpp respuesta_dialogo.cpp
   video_decodificador.cpp"
  "icono.cpp mezclador.cpp raton.cpp registro.cpp reloj.cpp sonda_interfaz.cpp ventana.cpp video.cpp"
)
set(rodalia_lotes_race_ai
  "commentary/fichero_mensajes.cpp commentary/mensajeria.cpp decisions/maniobras.cpp formations/icomp.cpp
   formations/icomp_ataque.cpp referee/administrador_camaras.cpp road/group_manager.cpp
   spine/inicializar_carrera.cpp"
  "decisions/accion_sprint.cpp formations/gcomp.cpp formations/icomp_escapado.cpp referee/fichero_grupos.cpp
   referee/guion_sucesos.cpp referee/sucesos.cpp riders/navegador.cpp teams/equipo.cpp"
  "decisions/accion.cpp decisions/reacciones.cpp formations/icomp_peloton.cpp riders/agenda.cpp riders/cerebro.cpp
   spine/resultado_etapa_ia.cpp teams/reglas_rol.cpp teams/roles.cpp"
  "decisions/accion_seguir.cpp decisions/corden.cpp formations/comp_manager.cpp
   formations/fabrica_comportamientos.cpp formations/gcomp_ataque.cpp formations/gcomp_retrasarse.cpp
   formations/tacticas.cpp road/navegacion_grupo.cpp"
  "decisions/accion_atacar.cpp formations/gcomp_escapados.cpp formations/gcomp_sprint.cpp referee/gestor_sucesos.cpp
   riders/ciclista.cpp riders/ejecutor_fisico.cpp riders/estado_fisico.cpp road/busqueda_ruta.cpp"
  "decisions/accion_retrasarse.cpp formations/gcomp_contrarreloj.cpp formations/gcomp_peloton.cpp
   road/estiramiento.cpp road/grupo.cpp road/rejilla.cpp road/tabla_velocidades.cpp spine/aleatorio_ia.cpp"
  "formations/gcomp_corte.cpp referee/marco_sprint.cpp referee/vigilante_etapa.cpp spine/buffer_ia.cpp
   spine/bus_eventos_ia.cpp spine/claves_ia.cpp spine/estado_carrera.cpp spine/evento_ia.cpp"
  "formations/gcomp_seguir.cpp spine/init_file.cpp spine/instantanea_ciclista.cpp spine/memoria_ia.cpp
   spine/motor_ia.cpp spine/ruta_datos.cpp spine/tabla_recorrido.cpp spine/tipos_carrera.cpp"
  "formations/gcomp_retirarse.cpp spine/trayectorias.cpp teams/rol.cpp"
)
set(rodalia_lotes_race_scene
  "cameras/camaras_carrera.cpp cameras/controladores_camara.cpp cameras/gestor_camaras.cpp cameras/linea_visible.cpp
   cameras/posicion_carretera.cpp driver/sesion_carrera.cpp hud/interfaz_carrera.cpp hud/panel_depuracion.cpp
   hud/panel_equipo.cpp hud/panel_equipo_perfil.cpp hud/panel_equipo_seguimiento.cpp hud/panel_etapa.cpp
   hud/panel_informacion.cpp hud/panel_tiempo.cpp hud/seleccion_hud.cpp riders/acompanante_ciclista.cpp"
  "interfaz_sesion_carrera.cpp riders/biblioteca_animaciones.cpp riders/camisetas_ciclistas.cpp
   riders/ciclista3d.cpp riders/ficheros_ciclistas.cpp riders/gestor_ciclistas3d.cpp riders/marcador_seleccion.cpp
   riders/raton_carrera.cpp riders/separacion_ciclistas.cpp riders/sombras_ciclista.cpp
   riders/texturas_ciclistas.cpp scenery/cielo.cpp scenery/dibujo_recorrido.cpp scenery/recursos_motor.cpp
   sound/eventos_sonido.cpp sound/musica_carrera.cpp"
)
set(rodalia_lotes_race_course
  "catalogo_piezas.cpp comprobar_recorrido.cpp ficheros_carretera.cpp lista_texturas.cpp metas_etapa.cpp
   pieza_recorrido.cpp recorrido3d.cpp recorrido_ia.cpp"
  "recursos_lectura.cpp tipos_recorrido.cpp"
)
set(rodalia_lotes_result_sim
  "modo_resultado.cpp parametros_modo_resultado.cpp resolucion_etapa.cpp resultado_etapa_simulada.cpp"
)
set(rodalia_lotes_season
  "alineacion.cpp azar_registros.cpp base_datos_juego.cpp campos_fichero.cpp carrera.cpp clasificaciones.cpp
   entrenamiento.cpp localizacion.cpp"
  "cola_partida.cpp corredor.cpp dinero_por_ganar.cpp noticias.cpp predecision.cpp progresion_corredor.cpp
   registros_bd.cpp temporada.cpp"
  "contexto_carrera.cpp copa_mundo.cpp enteros_fichero.cpp equipo_temporada.cpp etapa.cpp fichero_base_datos.cpp
   lectura_script.cpp parametros_fichajes.cpp"
  "moral.cpp participante.cpp puntuaciones.cpp rotacion_vocales.cpp tablas_texturas.cpp temporada_dia.cpp
   temporada_operaciones.cpp validacion_bd.cpp"
  "viaje.cpp viajes.cpp"
)
set(rodalia_lotes_runner
  "calibracion.cpp campo_etapa.cpp corredor_etapa.cpp etapa_carrera.cpp etapa_generada.cpp informe_etapa.cpp
   invariantes.cpp recorrido_etapa.cpp"
  "observador_realismo.cpp principal_etapa.cpp recorrido_generado.cpp resolutor_etapa.cpp revisor_comentario.cpp
   texto.cpp"
)
set(rodalia_lotes_runner_3d
)
set(rodalia_lotes_fuzz_repaso
  "ajustes_fuzz.cpp base_datos_fuzz.cpp biblioteca_animaciones_fuzz.cpp bloques_temporada_fuzz.cpp campo_fuzz.cpp
   geometria_fuzz.cpp pantalla_manager_fuzz.cpp partida_fuzz.cpp"
  "codificacion_fuzz.cpp competicion_fuzz.cpp cursores_fuzz.cpp definicion_gui_fuzz.cpp etapa_carrera_fuzz.cpp
   guiones_temporada_fuzz.cpp modelos_fuzz.cpp registros_carrera_fuzz.cpp"
  "eventos_sonido_fuzz.cpp fecha_fuzz.cpp fichero_ini_fuzz.cpp ficheros_ciclistas_fuzz.cpp flujo_fuzz.cpp
   grupos_fuzz.cpp guion_sucesos_fuzz.cpp imagen_fuzz.cpp"
  "fuente_fuzz.cpp lista_partidas_fuzz.cpp mensajes_fuzz.cpp modo_resultado_fuzz.cpp musica_carrera_fuzz.cpp
   navegador_bd_fuzz.cpp numero_decimal_fuzz.cpp palabras_fuzz.cpp"
  "parametros_fichajes_fuzz.cpp predecision_fuzz.cpp propiedades_fuzz.cpp recorrido_binario_fuzz.cpp
   recorrido_texto_fuzz.cpp recursos_motor_fuzz.cpp registro_fuzz.cpp rutas_fuzz.cpp"
  "script_fuzz.cpp segmentos_camara_fuzz.cpp sucesos_fuzz.cpp tabla_textos_fuzz.cpp tablas_texturas_fuzz.cpp
   tokenizador_fuzz.cpp video_fuzz.cpp wav_fuzz.cpp"
  "zip_campos_fuzz.cpp zip_fuzz.cpp"
)
