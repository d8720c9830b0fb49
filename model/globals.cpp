/*
 * Defines the shared variables in static storage; only vitesse has an initialiser.
 */
#include "model/globals.h"

int maxi[3];
int periode[3];
int phase[3];
double pulsa[3];
double phase_rad[3];
double t;
int xs;
int zoom;
int pix_mem[4][400];
int vect[3][2];
int vect_an[3][2];
char chaine[100];
SM SOURIS;
int vitesse = VITESSE_DEFAUT;
