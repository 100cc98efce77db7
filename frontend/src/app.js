// Just enough page to show that each operation answers through the bridge.
const input = document.getElementById("json-input");
const output = document.getElementById("result");
let lastCode = { fileName: "Model.txt", code: "" };

function show(promise) {
  promise.then(
    (result) => {
      output.textContent = JSON.stringify(result, null, 2);
      if (result.files && result.files.length > 0) lastCode = result.files[0];
      if (typeof result.content === "string") input.value = result.content;
    },
    (reason) => {
      output.textContent = "Call failed: " + String(reason);
    },
  );
}

document.getElementById("btn-generate").addEventListener("click", () =>
  show(window.app.GenerateModels({ json: input.value, rootName: "Root" })));
document.getElementById("btn-validate").addEventListener("click", () =>
  show(window.app.ValidateJSON(input.value)));
document.getElementById("btn-load").addEventListener("click", () =>
  show(window.app.OpenJSONFile()));
document.getElementById("btn-save").addEventListener("click", () =>
  show(window.app.SaveTextFile(lastCode.fileName, lastCode.code)));
