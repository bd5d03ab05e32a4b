// Run before the page is first drawn: a page that is to come back to a game
// played in this tab (its record of lines is kept under the name below, the
// one verdane.js keeps it under) hides its console until the game is back,
// so that the title screen is not seen in between.
try {
  if (sessionStorage.getItem('verdane.lines')) {
    document.documentElement.classList.add('restoring');
  }
} catch {
  // No storage here: nothing to come back to.
}
