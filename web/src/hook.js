// The test hook: window.verdane, the page's few flags, which tests,
// benchmarks and tools outside the page read; and window.verdaneRecorder:
// a page that sets it to { output: [], drawnAt: [], enterAt: [] } before the
// page's script runs gets every chunk of output and the time of every Enter
// and every screen drawn pushed there; with output null, the times alone
// (a benchmark's, which copies none of a long game's output, as the page
// for a player does not). Without it nothing is kept beyond the bounded
// scrollback.
export function createHook(win, { logText, typeBytes, endInput }) {
  const flags = {
    waiting: false,      // the program waits for a line
    settled: false,      // it waits, and its screen is drawn
    ended: false,        // the program has finished
    runs: 0,             // how many times the program has been started
    offerKnown: false,   // the page knows whether a last game is to be offered
    memoryBytes: 0,      // the program's memory at its last wait
    replayMs: null,      // after a reload, how long the program took to play the game back
    restoreMs: null,     // and how long from the page's start to the screen it came back to
    typeBytes,           // bytes no keyboard can type, put into the line
    endInput,            // the line so far handed over, or the end of input, as a terminal's Ctrl-D
    logText,             // the log's text
  };
  win.verdane = flags;
  // Looked up each time, so that it can also be switched off.
  const recorder = () => win.verdaneRecorder || null;
  return {
    flags,
    output(chunk) {
      recorder()?.output?.push(chunk.slice());
    },
    entered() {
      recorder()?.enterAt.push(performance.now());
    },
    drawn() {
      recorder()?.drawnAt.push(performance.now());
    },
  };
}
