// Parses C# files with the tree-sitter C# grammar and prints every syntax
// error as "file:line:column: ...". Exits 1 when there is any.
"use strict";

const fs = require("fs");
const { Parser, Language } = require("web-tree-sitter");

function problems(node, out) {
  if (node.isError || node.isMissing) {
    const where = `${node.startPosition.row + 1}:${node.startPosition.column + 1}`;
    const what = node.isMissing ? `missing ${node.type}` : `unexpected ${JSON.stringify(node.text.slice(0, 60))}`;
    out.push(`${where}: ${what}`);
    return out;
  }
  if (node.hasError) {
    for (const child of node.children) problems(child, out);
  }
  return out;
}

async function main(files) {
  await Parser.init();
  const grammar = await Language.load(require.resolve("tree-sitter-c-sharp/tree-sitter-c_sharp.wasm"));
  const parser = new Parser();
  parser.setLanguage(grammar);
  let failed = false;
  for (const file of files) {
    const tree = parser.parse(fs.readFileSync(file, "utf8"));
    for (const problem of problems(tree.rootNode, [])) {
      console.log(`${file}:${problem}`);
      failed = true;
    }
    tree.delete();
  }
  process.exit(failed ? 1 : 0);
}

main(process.argv.slice(2)).catch((error) => {
  console.log(`syntax check failed to run: ${error.stack || error}`);
  process.exit(2);
});
