/*
 * Gives the main window's controls the Italian names and descriptions that a screen reader speaks,
 * and ties four labels to the fields they describe. One pass over the form does it all through two
 * small helpers. The controls must already exist, since each is dereferenced or passed on
 * directly.
 */
#include "ChessPrg/accessiblenames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "ChessPrg/form1.h"
#include "ChessPrg/image.h"
#include "ChessPrg/radiogroup.h"

namespace {

// Both texts are replaced on each call, so running the whole pass again leaves the same result.
void Name(QWidget* control, const QString& name, const QString& description) {
  control->setAccessibleName(name);
  control->setAccessibleDescription(description);
}

// Relies on the order of the buttons in the group: item 0 is the person, item 1 the computer. The
// side is spliced into each text, so "Nero" gives "Giocatore del Nero".
void NamePlayers(TRadioGroup* group, const QString& side) {
  Name(group, "Giocatore del " + side, "Chi gioca con il " + side + ": una persona o il computer");
  Name(group->Item(0), "Umano", "Con il " + side + " gioca una persona");
  Name(group->Item(1), "Computer", "Con il " + side + " gioca il computer");
}

}  // namespace

void NameControlsForAssistiveTechnology(TForm1& w) {
  // The keys quoted in these descriptions are plain text; the shortcuts themselves are set in
  // boardkeys.cpp, and both have to change together.
  Name(w.ButtonBack, "Indietro", "Torna indietro di una mezza mossa (freccia a sinistra)");
  Name(w.ButtonStop, "Ferma", "Ferma il computer che sta pensando (Esc)");
  Name(w.ButtonForward, "Avanti", "Va avanti di una mezza mossa (freccia a destra)");
  Name(w.ButtonMove, "Muovi", "Fa muovere il computer adesso (barra spaziatrice)");
  Name(w.Buttonnew, "Nuovo", "Comincia una nuova partita (Ctrl+N)");
  Name(w.Button1, "Guida", "Apre la guida del programma (F1)");
  // The first group is Black's and the second White's; swapping the two calls would announce the
  // wrong side.
  NamePlayers(w.RadioGroup1, "Nero");
  NamePlayers(w.RadioGroup2, "Bianco");
  Name(w.CheckBoxWhiteOnTop, "Bianchi in alto",
       "Gira la scacchiera con i Bianchi in alto (Ctrl+F)");
  Name(w.CheckBoxCoords, "Coordinate", "Scrive le lettere e i numeri delle case sui bordi");
  Name(w.CheckBoxLines, "Bordi", "Traccia le linee fra le case");
  Name(w.SpinEdit1, "Accuratezza", "Un valore che il programma mostra ma non usa");
  Name(w.ListBox1, "Lista delle mosse",
       "Una riga per ogni mezza mossa: sceglierne una mostra la posizione dopo quella mossa; "
       "il tasto destro apre le opzioni della scacchiera");
  Name(w.ComboBox1, "Pezzi", "Sceglie la serie di pezzi della scacchiera");
  Name(w.ComboBox2, "Motore", "Sceglie chi pensa le mosse del computer");
  Name(w.Label7, "Talvic Quadrilo 1.0", "Nome e versione del programma");
  Name(w.Label3, "accuratezza:", "Etichetta del campo accuratezza");
  Name(w.Label1, "Lista delle mosse:", "Etichetta della lista delle mosse");
  Name(w.Label2, "Pezzi:", "Etichetta della scelta dei pezzi");
  Name(w.Label4, "Motore:", "Etichetta della scelta del motore");
  // The name is the label's text at this moment, so the text has to be set beforehand; a later
  // change does not reach the name.
  Name(w.Label5, w.Label5->text(), "Presentazione del programma");
  Name(w.ImageFr40, "Serie di pezzi Set40", "Immagine nascosta della serie di pezzi Set40");
  Name(w.ImageCm36, "Serie di pezzi SetCm36", "Immagine nascosta della serie di pezzi SetCm36");
  Name(w.ChessBrd1, "Scacchiera",
       "Trascina un pezzo per muoverlo, oppure scrivi la mossa (Ctrl+M)");
  // A buddy also receives the focus when its label has a mnemonic, so each label must point to the
  // field it describes.
  w.Label3->setBuddy(w.SpinEdit1);
  w.Label1->setBuddy(w.ListBox1);
  w.Label2->setBuddy(w.ComboBox1);
  w.Label4->setBuddy(w.ComboBox2);
}
