// SPDX-License-Identifier: MIT
// Checks the page's JavaScript half against the numbers its C++ half shares with it: every
// name in capitals that one of its files uses (other than as a property, as in
// Range.START_TO_START) must be declared by the file the build wrote from the C++ headers.
// A name the C++ no longer gives, or a misspelt one, then fails the build rather than the
// page. Each file is parsed on the way, so that a syntax error names its own file and line.
//
//   node check-bridge-names.js GENERATED.js FILE.js...
'use strict';
const fs = require('fs');
const acorn = require('acorn');

const options = {ecmaVersion: 2020, locations: true};
const [generated, ...files] = process.argv.slice(2);
const declared = new Set();
for (const statement of acorn.parse(fs.readFileSync(generated, 'utf8'), options).body) {
    if (statement.type === 'VariableDeclaration') {
        for (const variable of statement.declarations) declared.add(variable.id.name);
    } else if (statement.type === 'FunctionDeclaration') {
        declared.add(statement.id.name);
    }
}
let failed = false;
for (const file of files) {
    const source = fs.readFileSync(file, 'utf8');
    try {
        acorn.parse(source, options);
    } catch (error) {
        const message = error.message.replace(/ \(\d+:\d+\)$/, '');
        console.error(`${file}:${error.loc.line}:${error.loc.column + 1}: ${message}`);
        failed = true;
        continue;
    }
    let previous = null;
    for (const token of acorn.tokenizer(source, options)) {
        if (token.type.label === 'name' && /^[A-Z][A-Z0-9_]+$/.test(token.value) &&
            !(previous && (previous.type.label === '.' || previous.type.label === '?.')) &&
            !declared.has(token.value)) {
            console.error(`${file}:${token.loc.start.line}:${token.loc.start.column + 1}: ` +
                          `${token.value} is none of the numbers in ${generated}`);
            failed = true;
        }
        previous = token;
    }
}
process.exit(failed ? 1 : 0);
