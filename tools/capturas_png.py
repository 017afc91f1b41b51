#!/usr/bin/env python3
"""Turns the game's BMP screenshots into compressed PNG files for docs/screens/.

Usage: tools/capturas_png.py FOLDER_OF_BMPS OUTPUT_FOLDER

Reads every *.bmp (uncompressed, 24 or 32 bits) of the first folder and writes NAME.png into the second: a palette
image when the picture has at most 256 colours, else 8-bit RGB, each row with the PNG filter that packs best.
Only the Python standard library is used.
"""
import os
import struct
import sys
import zlib


def leer_bmp(ruta):
    with open(ruta, 'rb') as f:
        d = f.read()
    if d[:2] != b'BM':
        raise ValueError(ruta + ': not a BMP')
    inicio = struct.unpack_from('<I', d, 10)[0]
    ancho, alto = struct.unpack_from('<ii', d, 18)
    bits = struct.unpack_from('<H', d, 28)[0]
    if bits not in (24, 32):
        raise ValueError(ruta + ': %d bits a pixel' % bits)
    paso = (ancho * (bits // 8) + 3) & ~3
    filas = []
    for y in range(abs(alto)):
        fila_bmp = abs(alto) - 1 - y if alto > 0 else y
        base = inicio + fila_bmp * paso
        fila = bytearray()
        for x in range(ancho):
            p = base + x * (bits // 8)
            fila += bytes((d[p + 2], d[p + 1], d[p]))
        filas.append(bytes(fila))
    return ancho, abs(alto), filas


def filtrar(filas, bpp):
    """Each row with the filter (none, sub, up) whose bytes sum smallest as signed values."""
    salida = bytearray()
    anterior = bytes(len(filas[0]))
    for fila in filas:
        opciones = [(0, fila)]
        opciones.append((1, bytes((fila[i] - (fila[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(fila)))))
        opciones.append((2, bytes((fila[i] - anterior[i]) & 0xFF for i in range(len(fila)))))
        tipo, datos = min(opciones, key=lambda o: sum(b if b < 128 else 256 - b for b in o[1]))
        salida.append(tipo)
        salida += datos
        anterior = fila
    return bytes(salida)


def bloque(tipo, datos):
    return struct.pack('>I', len(datos)) + tipo + datos + struct.pack('>I', zlib.crc32(tipo + datos) & 0xFFFFFFFF)


def escribir_png(ruta, ancho, alto, filas):
    colores = {}
    for fila in filas:
        for i in range(0, len(fila), 3):
            colores.setdefault(fila[i:i + 3], len(colores))
            if len(colores) > 256:
                break
        if len(colores) > 256:
            break
    cabecera = b'\x89PNG\r\n\x1a\n'
    if len(colores) <= 256:
        indices = [bytes(colores[fila[i:i + 3]] for i in range(0, len(fila), 3)) for fila in filas]
        ihdr = struct.pack('>IIBBBBB', ancho, alto, 8, 3, 0, 0, 0)
        paleta = b''.join(sorted(colores, key=colores.get))
        cuerpo = bloque(b'IHDR', ihdr) + bloque(b'PLTE', paleta) + bloque(b'IDAT', zlib.compress(filtrar(indices, 1), 9))
    else:
        ihdr = struct.pack('>IIBBBBB', ancho, alto, 8, 2, 0, 0, 0)
        cuerpo = bloque(b'IHDR', ihdr) + bloque(b'IDAT', zlib.compress(filtrar(filas, 3), 9))
    with open(ruta, 'wb') as f:
        f.write(cabecera + cuerpo + bloque(b'IEND', b''))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    origen, destino = sys.argv[1], sys.argv[2]
    os.makedirs(destino, exist_ok=True)
    for nombre in sorted(os.listdir(origen)):
        if nombre.lower().endswith('.bmp'):
            ancho, alto, filas = leer_bmp(os.path.join(origen, nombre))
            salida = os.path.join(destino, nombre[:-4] + '.png')
            escribir_png(salida, ancho, alto, filas)
            print('%s: %d bytes' % (salida, os.path.getsize(salida)))


if __name__ == '__main__':
    main()
