// Text and bytes: what the program reads for a typed line, how a terminal
// echoes it, and the program's bytes turned back into text. A byte string
// here is a string whose every character is one byte (0 to 255).

// A line the game takes no key from: the white space it skips.
export const BLANK = /^[ \t\n\v\f\r]*$/;

const ASCII = /^[\x00-\x7f]*$/;
const BLOCK = 8192;
const encoder = new TextEncoder();

// Fullwidth Latin letters, digits and signs (what an input method of East
// Asia gives in its fullwidth mode) as the ASCII the game takes.
const FULLWIDTH = /[\uff01-\uff5e]/g;
export const asciiForms = (text) => text.replace(FULLWIDTH, (ch) => String.fromCharCode(ch.charCodeAt(0) - 0xfee0));

// A byte string as bytes, and bytes as a byte string (a block at a time:
// any length).
export const bytesOfString = (bytes) => Uint8Array.from(bytes, (ch) => ch.charCodeAt(0));
export function stringOfBytes(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += BLOCK) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + BLOCK));
  }
  return text;
}

// The bytes of `text` in UTF-8, as a byte string.
export function bytesOf(text) {
  if (ASCII.test(text)) {
    return text; // every character is its own byte
  }
  return stringOfBytes(encoder.encode(text));
}

// A byte string read back as UTF-8 text.
export function textOfBytes(bytes) {
  return ASCII.test(bytes) ? bytes : new TextDecoder().decode(bytesOfString(bytes));
}

// How a character is echoed: as itself (a tab too), a control character as
// ^X as a terminal shows it, DEL as ^?, and the C1 controls, which have no
// shape, as a replacement mark.
const CONTROL = /[\u0000-\u0008\u000a-\u001f\u007f-\u009f]/g;
export function echoOf(text) {
  CONTROL.lastIndex = 0;
  if (!CONTROL.test(text)) {
    return text;
  }
  return text.replace(CONTROL, (ch) => {
    const code = ch.charCodeAt(0);
    if (code < 0x20) {
      return '^' + String.fromCharCode(code + 0x40);
    }
    return code === 0x7f ? '^?' : '\ufffd';
  });
}

// The echo of bytes handed over, line by line: each line as its text is
// echoed, its line break as itself.
export const echoOfBytes = (bytes) => bytes.split('\n').map((line) => echoOf(textOfBytes(line))).join('\n');

// A single byte as it is echoed: a byte beyond ASCII is no character alone.
export const echoOfByte = (byte) => (byte < 0x80 ? echoOf(String.fromCharCode(byte)) : '\ufffd');

// The program's output as text: ASCII as it is, anything else as UTF-8 (a
// character may be split between two writes). One for each run.
export function createOutputText() {
  let decoder = null;
  return {
    of(chunk) {
      if (decoder === null) {
        let ascii = true;
        for (let i = 0; i < chunk.length; ++i) {
          if (chunk[i] >= 0x80) {
            ascii = false;
            break;
          }
        }
        if (ascii) {
          return stringOfBytes(chunk);
        }
        decoder = new TextDecoder();
      }
      return decoder.decode(chunk, { stream: true });
    },
    // What is left of a character split at the end of the output.
    end: () => (decoder === null ? '' : decoder.decode()),
  };
}
