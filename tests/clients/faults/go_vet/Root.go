package models

type Owner struct {
	Login string `json:"login"`
}

type Root struct {
	Id int64 `json:"id"`
	Name string `json:name`
	Tags []string `json:"tags"`
	Note interface{} `json:"note,omitempty"`
	Owner Owner `json:"owner"`
}
