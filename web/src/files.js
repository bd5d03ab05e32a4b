// The player's files: the only module that touches the row of buttons that
// save the game and its transcript, load a saved game, copy a link to the
// game, and continue the last game kept in the browser (#files). A
// download is made from bytes here; what a loaded file holds is handed on
// as bytes, never shown.
//
//   createFiles(elements, actions)  actions: transcript() and game() give
//                 the bytes or the Blob to save (or a promise of them); load(bytes)
//                 takes a file's bytes, never more than a saved game can
//                 hold and one; resume() is Continue; link() is Copy game link
//   offer(on)     Continue the last game shown or not
import { RECORD_LIMIT } from './record.js';
import { GAME_FILE, TRANSCRIPT_FILE } from './saved_game.js';

export function createFiles({ transcript, save, load, chooser, resume, link }, actions) {
  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }
  transcript.addEventListener('click', async () => {
    download(TRANSCRIPT_FILE, await actions.transcript());
  });
  save.addEventListener('click', async () => {
    download(GAME_FILE, await actions.game());
  });
  load.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const [file] = chooser.files;
    chooser.value = '';
    if (file) {
      // The check of its size needs no more of it.
      actions.load(new Uint8Array(await file.slice(0, RECORD_LIMIT + 1).arrayBuffer()));
    }
  });
  link.addEventListener('click', () => actions.link());
  resume.addEventListener('click', () => {
    resume.hidden = true;
    actions.resume();
  });
  return {
    offer(on) {
      resume.hidden = !on;
    },
  };
}
