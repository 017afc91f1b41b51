#pragma once
// The modified names of the career: every vowel becomes the next one (a->e ... u->a, in both cases, and the Latin-1
// vowels with diaeresis among themselves), so that "Ana" reads "Ene". Other characters, those with acute accents
// among them, stay; the length never changes.

// Rewrites a NUL-ended text in place; null does nothing.
void rotarVocales(char* texto);
