// SPDX-License-Identifier: MIT
// Checks the page's JavaScript half against the numbers its C++ half shares with it: every
// name in capitals that one of its files uses (other than as a property, as in
// Range.START_TO_START) must be declared by the file the build wrote from the C++ headers.
// A name the C++ no longer gives, or a misspelt one, then fails the build rather than the
// page. The files share one scope, so no two of them may declare the same name at their top
// level, where the later would silently replace the earlier. Each file is parsed on the way,
// so that a syntax error names its own file and line.
//
//   node check-bridge-names.js GENERATED.js FILE.js...
'use strict';
const fs = require('fs');
const acorn = require('acorn');

const options = {ecmaVersion: 2020, locations: true};
const [generated, ...files] = process.argv.slice(2);

// The names a file declares at its top level, with where.
function topLevel(program) {
    const names = [];
    for (const statement of program.body) {
        if (statement.type === 'VariableDeclaration') {
            for (const variable of statement.declarations) names.push(variable.id);
        } else if (statement.type === 'FunctionDeclaration') {
            names.push(statement.id);
        }
    }
    return names;
}

const numbers = new Set(topLevel(acorn.parse(fs.readFileSync(generated, 'utf8'), options))
                            .map((id) => id.name));
const declaredIn = new Map([...numbers].map((name) => [name, generated]));
let failed = false;
for (const file of files) {
    const source = fs.readFileSync(file, 'utf8');
    let program;
    try {
        program = acorn.parse(source, options);
    } catch (error) {
        const message = error.message.replace(/ \(\d+:\d+\)$/, '');
        console.error(`${file}:${error.loc.line}:${error.loc.column + 1}: ${message}`);
        failed = true;
        continue;
    }
    for (const id of topLevel(program)) {
        if (declaredIn.has(id.name)) {
            console.error(`${file}:${id.loc.start.line}:${id.loc.start.column + 1}: ` +
                          `${id.name} is declared in ${declaredIn.get(id.name)} too`);
            failed = true;
        }
        declaredIn.set(id.name, file);
    }
    let previous = null;
    for (const token of acorn.tokenizer(source, options)) {
        if (token.type.label === 'name' && /^[A-Z][A-Z0-9_]+$/.test(token.value) &&
            !(previous && (previous.type.label === '.' || previous.type.label === '?.')) &&
            !numbers.has(token.value)) {
            console.error(`${file}:${token.loc.start.line}:${token.loc.start.column + 1}: ` +
                          `${token.value} is none of the numbers in ${generated}`);
            failed = true;
        }
        previous = token;
    }
}
process.exit(failed ? 1 : 0);
